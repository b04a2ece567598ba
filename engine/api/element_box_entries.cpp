// An element's boxes and sizes through the function table, measured on its view's thread.
// Rectangles leave as (left, top, right + 1, bottom + 1) of the engine's.
#include <utility>

#include "api/element_geometry_entries.h"
#include "api/entry_frame.h"
#include "html/layout/layout_data.h"

namespace engine_api {

namespace {

// The two halves of the area argument: bits 0xF0 choose the box and bits 0x0F the point its
// coordinates count from. 0x21 is the border box in document coordinates, 0x13 the padding box as
// offset from the parent. A box code not listed, 0 included, gives the content box; an origin code
// not listed, such as 2, leaves the box in the element's own coordinates.
enum box_code : uint32_t { padding_box = 0x10, border_box = 0x20, margin_box = 0x30, painted_box = 0x50, viewport_box = 0x60 };
enum origin_code : uint32_t { window_origin = 0, document_origin = 1, parent_origin = 3, view_origin = 4 };

trovex_rect host_rect(const gool::rect& r) { return {r.left, r.top, r.right + 1, r.bottom + 1}; }

// The box the high nibble names, in the element's own coordinates.
gool::rect chosen_box(html::element* e, html::view* v, uint32_t box) {
  gool::size size = e->get_size();
  gool::rect content{0, 0, size.width, size.height};
  switch (box) {
    case padding_box: return e->padding_box(v, 0);
    case border_box: return e->border_box(v, 0);
    case margin_box: return e->margin_box(v, 0);
    case painted_box: {
      // The painted box is kept in the layout data, so an element without any must answer here,
      // before the pointer is followed.
      if (!e->has_layout_data()) return content;
      const int16_t* r = e->layout->foreground_box;
      return {r[0], r[1], r[2], r[3]};
    }
    case viewport_box: return e->get_viewport_rect(v);
    default: return content;
  }
}

// The nearest layout ancestor, the element included, that roots a window (a popup's root, the
// document a view shows); the topmost one when none does.
html::element* window_root_of(html::element* e, html::view* v) {
  // Trails the walk by one step, so that when the ancestors run out it holds the last one seen. As
  // it starts at the element itself, the result is never null for a valid element, and the window
  // origin relies on that.
  html::element* top = e;
  for (html::element* a = e; a; a = a->get_layout_parent()) {
    if (a->window_of(v)) return a;
    top = a;
  }
  return top;
}

// Where the low nibble puts the box.
gool::point chosen_origin(html::element* e, html::view* v, uint32_t origin) {
  switch (origin) {
    case window_origin: {
      // Both positions are taken in the document and subtracted: an element at (120, 80) under a
      // root at (100, 50) lies at (20, 30) in its window. An element that is itself the root gives
      // (0, 0).
      gool::point in_document = e->get_position_in_document(v);
      gool::point root = window_root_of(e, v)->get_position_in_document(v);
      return {in_document.x - root.x, in_document.y - root.y};
    }
    case document_origin: return e->get_position_in_document(v);
    case parent_origin: return e->get_offset_position(v);
    case view_origin: return e->get_position_in_view(v);
    default: return {};
  }
}

}  // namespace

int32_t element_box_rect(trovex_handle element, trovex_rect* out, uint32_t area) {
  return element_view_entry(element, out, true, arguments_test::first, not_shown,
                            [area](html::element* e, html::view* v, trovex_rect& box) {
    gool::rect r = chosen_box(e, v, area & 0xF0);
    gool::point at = chosen_origin(e, v, area & 0x0F);
    // Both corners move by the same offset, so the size is kept, and the exclusive edges are made
    // last. A box {0, 0, 49, 19} placed at (20, 30) becomes {20, 30, 69, 49} and leaves as {20,
    // 30, 70, 50}.
    box = host_rect({r.left + at.x, r.top + at.y, r.right + at.x, r.bottom + at.y});
    return int32_t(ok);
  });
}

int32_t element_scroll_state(trovex_handle element, trovex_point* position, trovex_rect* view, trovex_size* content) {
  struct scroll_state {
    trovex_point position;
    trovex_rect view;
    trovex_size content;
  };
  // The work fills one object, so the three results are gathered here and handed out together once
  // it has succeeded.
  scroll_state state{};
  // Each pointer is tested by itself, so a call that fails because one is missing still leaves
  // zeros in the others.
  if (position) *position = {};
  if (view) *view = {};
  if (content) *content = {};
  int32_t answer = element_view_entry(element, &state, position && view && content, arguments_test::after_handle,
                                      not_shown, [](html::element* e, html::view* v, scroll_state& s) {
    gool::point p = e->get_scroll_position(v);
    s.position = {p.x, p.y};
    s.view = host_rect(e->get_viewport_rect(v));
    s.content = {e->get_min_content_width(v), e->get_min_content_height(v)};
    return int32_t(ok);
  });
  // Past this point the pointers are written without a test, so only an answer of ok, with all
  // three present, may get there.
  if (answer != ok) return answer;
  *position = state.position;
  *view = state.view;
  *content = state.content;
  return ok;
}

int32_t element_min_max_widths(trovex_handle element, int32_t* min_width, int32_t* max_width) {
  // The narrowest width comes first and the widest second; as with the scroll state, the host's
  // variables hold zero until the whole call succeeds.
  std::pair<int32_t, int32_t> widths{};
  if (min_width) *min_width = 0;
  if (max_width) *max_width = 0;
  int32_t answer = element_view_entry(element, &widths, min_width && max_width, arguments_test::after_view, not_shown,
                                      [](html::element* e, html::view* v, std::pair<int32_t, int32_t>& w) {
    w = {e->get_min_content_width(v), e->get_max_content_width(v)};
    return int32_t(ok);
  });
  if (answer != ok) return answer;
  *min_width = widths.first;
  *max_width = widths.second;
  return ok;
}

int32_t element_height_for_width(trovex_handle element, int32_t width, int32_t* height) {
  return element_view_entry(element, height, true, arguments_test::after_view, not_shown,
                            [width](html::element* e, html::view* v, int32_t& h) {
    // The order matters: the width is applied first because the height read next depends on it.
    e->layout_width(v, width);
    h = e->get_min_content_height(v);
    return int32_t(ok);
  });
}

int32_t element_visible_to_root(trovex_handle element, int32_t* out) {
  return element_view_entry(element, out, true, arguments_test::first, not_shown,
                            [](html::element* e, html::view* v, int32_t& visible) {
    visible = e->is_visible_up_to(v) ? 1 : 0;
    return int32_t(ok);
  });
}

int32_t element_enabled(trovex_handle element, int32_t* out) {
  return element_view_entry(element, out, true, arguments_test::first, not_shown,
                            [](html::element* e, html::view*, int32_t& enabled) {
    // The state bit records the opposite of what is asked, hence the swapped values. The view
    // plays no part in the answer.
    enabled = e->has_state(html::state::disabled) ? 0 : 1;
    return int32_t(ok);
  });
}

}  // namespace engine_api
