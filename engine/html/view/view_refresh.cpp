// Invalidating an element's area: its rectangle moved into view coordinates and cut by every
// ancestor that clips its overflow; a transform on the way, or an ancestor waiting for its
// restyle, makes the whole window the target.
#include <algorithm>

#include "html/dom/element.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {
namespace {

// Box coordinate kinds: the element's own, the view's.
constexpr int view_refresh_own = 0;
constexpr int view_refresh_in_view = 4;

bool view_refresh_clips(const style* s) {
  return s && (s->overflow_x > style::overflow_visible || s->overflow_y > style::overflow_visible);
}

// Whether an ancestor's style was dropped and waits for its restyle. Its place and clips are
// then unknown without computing styles up the chain, once per refresh: a batch of class
// changes down a branch would style each changed element again before the restyle does.
bool view_refresh_above_unstyled(const element* e) {
  for (const element* up = e->parent(); up; up = up->parent())
    if (up->current_style()->is_placeholder()) return true;
  return false;
}

}  // namespace

void view::refresh_element_area(element* e, const gool::rect& area) {
  if (destroying || !e) return;
  // An element of a popup shows in the innermost popup's window (a submenu's lies inside its
  // menu's), not in this one: that popup repaints whole (it is small).
  if (!popups.is_empty())
    for (element* up = e; up; up = up->parent())
      for (const tool::handle<popup>& shown : popups)
        if (shown->get_root_element() == up) {
          shown->update_rect({});
          return;
        }
  // The restyle to come lays the branch out again; until then the whole client area is due.
  if (view_refresh_above_unstyled(e)) {
    gool::size client = get_client_size();
    update_rect({0, 0, client.width, client.height});
    return;
  }
  if (!e->is_visible_up_to(this)) return;
  gool::rect r = area;
  if (r.is_empty()) r = e->outline_box(this, view_refresh_own);
  if (r.is_empty()) return;
  gool::point at = e->get_position_in_view(this);
  r.offset(at.x, at.y);
  bool whole = false;
  for (element* up = e; up; up = up->get_containing_block(this)) {
    const style* s = up->get_style(this);
    if (!up->is_visible(this)) return;
    if (s && s->transforms) whole = true;
    if (up != e && view_refresh_clips(s)) r = r.intersection(up->content_box(this, view_refresh_in_view));
    if (up == up->get_containing_block(this)) break;
  }
  if (whole) {
    gool::size client = get_client_size();
    update_rect({0, 0, client.width, client.height});
    return;
  }
  if (!r.is_empty()) update_rect(r);
}

}  // namespace html
