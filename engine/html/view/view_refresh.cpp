// Invalidating an element's area: its rectangle moved into view coordinates and cut by every
// ancestor that clips its overflow; a transform on the way makes the whole window the target.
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

}  // namespace

void view::refresh_element(element* e, const gool::rect& area) {
  if (destroying || !e || !e->is_visible_up_to(this)) return;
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
