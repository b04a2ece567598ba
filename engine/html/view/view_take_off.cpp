// Elements taken off the document flow: each floats at a place of its own over the document,
// drawn by the view after it, or stands in a tool window of its own when it does not fit or
// the caller asks for one, until it lands again. Positions and sizes come from outside
// (scripts): sums saturate and sizes are kept to what a window can take.
#include <algorithm>

#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/layout/layout_length.h"
#include "html/style/style.h"
#include "html/view/popup.h"
#include "html/view/view.h"
#include "html/view/window_attributes.h"
#include "tool/format/saturate.h"

namespace html {

namespace {

using gool::geom::coordinate_difference;
using gool::geom::coordinate_sum;

constexpr int32_t default_width = 300, default_height = 150;
constexpr int32_t point_placement_top_left = 0xF0007;
constexpr int tool_window_kind = 3;
constexpr int content_update = 5;

// A size asked for: below 1 the default, at most what a window can take.
int32_t take_off_length(int64_t v, int32_t fallback) {
  return v < 1 ? fallback : int32_t(std::min<int64_t>(v, max_window_length));
}

// A negative length extends the element back from the point: the point moves by it.
int32_t take_off_extent(int32_t asked, int32_t& at, int32_t fallback) {
  int64_t v = asked;
  if (v < 0) {
    at = tool::clamp_int32(at + v + 1);
    v = -v;
  }
  return take_off_length(v, fallback);
}

// The point that puts the element's reference point (1-9 of its border box) at `at`.
gool::point take_off_reference(view* v, element* e, gool::point at, int ref) {
  e->refresh_layout(v);
  gool::size content = e->get_size();
  element::extents in = e->inner_extents();
  gool::rect r{coordinate_difference(at.x, in.left), coordinate_difference(at.y, in.top),
               tool::clamp_int32(int64_t(at.x) + content.width + in.right),
               tool::clamp_int32(int64_t(at.y) + content.height + in.bottom)};
  r.place_at(at, ref);
  return {coordinate_sum(r.left, in.left), coordinate_sum(r.top, in.top)};
}

void take_off_invalidate(view* v, element* e, const gool::rect& box) {
  if (box.is_empty()) return;
  gool::point at = e->get_position_in_view(v);
  gool::rect r = box;
  r.offset(at.x, at.y);
  v->update_rect(r);
}

bool take_off_belongs(view* v, element* e) { return e && e->get_document_view() == v; }

// The element is laid out at the size its record asks for, unless it has that size.
void take_off_apply_size(view* v, element* e) {
  airborn_ctx* r = e->airborn();
  if (!r || r->width == airborn_ctx::unset) return;
  gool::size want{layout_length_or_zero(r->width), layout_length_or_zero(r->height)};
  if (e->has_layout_data() && e->get_size() == want) return;
  e->ensure_layout(v);
  e->layout_width(v, want.width);
  e->layout_height(v, want.height);
}

// Measured and placed against its containing box, at its record's size.
void take_off_lay_out(view* v, element* e) {
  if (e->is_out_of_flow(v)) v->layout_positioned_element(e);
  take_off_apply_size(v, e);
}

// The root of the nearest popup window up the element's parents, else its document.
element* take_off_container(element* e) {
  for (element* x = e->parent(); x; x = x->parent())
    if (x->is_popup_root()) return x;
  return e->get_owner_document();
}

}  // namespace

gool::point view::inline_popup_position(element* e) {
  if (!e) return {};
  if (std::find(inline_popups.begin(), inline_popups.end(), element_handle(e)) == inline_popups.end()) return {};
  airborn_ctx* r = e->airborn();
  if (!r) {
    gool::rect b = e->border_box(this, 4);
    return {b.left, b.top};
  }
  if (r->mode != airborn_ctx::on_screen) return {r->x, r->y};
  gool::point origin = get_client_origin();
  return {coordinate_difference(r->x, origin.x), coordinate_difference(r->y, origin.y)};
}

bool view::needs_own_window(element* e) {
  element* container = take_off_container(e);
  if (!container) return false;
  gool::rect box = e->border_box(this, 4);
  if (container->border_box(this, 4).intersection(box) != box) return true;
  tool::array<tool::handle<popup>> shown;
  {
    tool::auto_lock guard(pending_lock);
    shown = popups;
  }
  for (const tool::handle<popup>& w : shown) {
    element* root = w->get_root_element();
    if (!root || root == e || root == container) continue;
    if (!root->border_box(this, 4).intersection(box).is_empty()) return true;
  }
  return false;
}

bool view::take_off_element(element* e, gool::point& at, const gool::size* size, int mode, int ref) {
  if (!take_off_belongs(this, e)) return false;
  element_handle hold(e);
  take_off_invalidate(this, e, e->ink_box(this));
  if (ref != 0) at = take_off_reference(this, e, at, ref);
  bool made = !e->airborn();
  if (made) e->extras().airborn = new airborn_ctx();
  tool::handle<airborn_ctx> r(e->airborn());
  if (size) {
    r->width = take_off_extent(size->width, at.x, default_width);
    r->height = take_off_extent(size->height, at.y, default_height);
  }
  switch (mode) {
    case 1: r->mode = airborn_ctx::in_view, r->x = at.x, r->y = at.y; break;
    case 2: r->mode = airborn_ctx::windowed, r->x = at.x, r->y = at.y; break;
    case 3: r->mode = airborn_ctx::in_flow, r->x = at.x, r->y = at.y; break;
    case 4:
    case 5: {
      gool::point origin = get_client_origin();
      r->mode = airborn_ctx::on_screen;
      r->x = coordinate_sum(at.x, origin.x);
      r->y = coordinate_sum(at.y, origin.y);
      break;
    }
    default: break;
  }
  for (size_t i = inline_popups.length(); i-- > 0;)
    if (inline_popups[i].ptr() == e) inline_popups.remove(i);
  inline_popups.push(hold);
  take_off_lay_out(this, e);
  take_off_invalidate(this, e, e->ink_box(this));
  if (mode < 2 && !needs_own_window(e)) {
    if (e->has_state(state::popup)) {
      close_popup(e, false);
      e->restyle_now(this);
      take_off_lay_out(this, e);
      r->mode = airborn_ctx::in_view;
    }
  } else if (!e->has_state(state::popup)) {
    popup_placement placement;
    placement.kind = tool_window_kind;
    placement.code = point_placement_top_left;
    placement.x = at.x;
    placement.y = at.y;
    placement.mode = mode;
    show_popup(e, e->parent(), placement);
  } else {
    take_off_invalidate(this, e, e->outline_box(this, 0));
    if (popup* w = find_popup(e)) w->mode = mode;
    move_child_windows();
  }
  if (made && e->parent()) request_update(e->parent(), content_update);
  refresh_element_area(e, {});
  return true;
}

void view::land_element(element* e) {
  if (!e) return;
  element_handle hold(e);
  take_off_invalidate(this, e, e->ink_box(this));
  refresh_element_area(e, {});
  if (e->has_state(state::popup)) close_popup(e, false);
  for (size_t i = inline_popups.length(); i-- > 0;)
    if (inline_popups[i].ptr() == e) inline_popups.remove(i);
  if (element::extra_fields* x = e->extras_if_made()) x->airborn = nullptr;
  e->restyle_now(this);
  e->ensure_layout(this);
  request_update(e, content_update);
}

void view::draw_inline_popups(gool::graphics* gx) {
  for (size_t i = 0; i < inline_popups.length();) {
    element_handle e = inline_popups[i];
    if (!take_off_belongs(this, e.ptr())) {
      inline_popups.remove(i);
      continue;
    }
    ++i;
    if (!e->airborn() || e->airborn()->mode != airborn_ctx::in_view) continue;
    take_off_apply_size(this, e.ptr());
    e->draw(this, gx, inline_popup_position(e.ptr()), true);
  }
}

bool view::find_inline_popup_element_at(gool::point p, int flags, element*& hit) {
  for (size_t i = inline_popups.length(); i-- > 0;) {
    element_handle e = inline_popups[i];
    if (!take_off_belongs(this, e.ptr()) || e->is_disabled()) continue;
    gool::point at = inline_popup_position(e.ptr());
    gool::point inside{coordinate_difference(p.x, at.x), coordinate_difference(p.y, at.y)};
    gool::rect box = e->outline_box(this, 0);
    if (inside.x < box.left || inside.x > box.right || inside.y < box.top || inside.y > box.bottom) continue;
    hit = e->find_element_at(this, inside, flags, false);
    return true;
  }
  return false;
}

}  // namespace html
