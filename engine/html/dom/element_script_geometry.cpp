// What scripts read of an element's geometry, and where they scroll it, in device-independent
// units of 1/96 inch. Each reading first lays out what the view has pending. Box offsets and
// sizes convert only when the view scales lengths; scroll positions and extents always do, so
// that a position read can be written back.
#include <cstdlib>

#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/view/view.h"
#include "tool/value/value.h"

namespace html {

namespace {

// Boxes: in 1/96 inch when the view scales lengths, else the pixels as they are.
gool::pointf script_box_dips(view* v, float x, float y) {
  gool::pointf px{x, y};
  return v ? v->get_resolution_provider().to_dips_f(px) : px;
}

// Scroll positions and extents: always in 1/96 inch.
gool::pointf script_scroll_dips(view* v, float x, float y) {
  gool::pointf px{x, y};
  return v ? v->get_resolution_provider().pixels_to_dips_f(px) : px;
}

// Width and height, measured in 64 bits.
gool::pointf script_rect_size(const gool::rect& r) {
  return {float(std::llabs(int64_t(r.right) - r.left)), float(std::llabs(int64_t(r.bottom) - r.top))};
}

gool::sizef script_size(gool::pointf p) { return {p.x, p.y}; }

}  // namespace

element* element::script_offset_parent(view* v) {
  ensure_element_layout(this, v);
  if (v && has_layout_data() && !layout->has_settled_size()) v->update(false);
  for (element* e = parent(); e;) {
    if (e->is_positioned(v) || e->is_table_cell() || e->is_table() || e->is_document()) return e;
    element* next = e->get_containing_block(v);
    if (next == e) break;
    e = next;
  }
  return view_root_or_document(v);
}

gool::pointf element::offset_in_dips(view* v) {
  element* from = script_offset_parent(v);
  gool::rect own = border_box(v, 4);
  gool::rect base = from ? from->padding_box(v, 4) : gool::rect{};
  return script_box_dips(v, float(int64_t(own.left) - base.left), float(int64_t(own.top) - base.top));
}

gool::sizef element::border_box_size_in_dips(view* v) {
  ensure_element_layout(this, v);
  gool::pointf px = script_rect_size(border_box(v, 4));
  return script_size(script_box_dips(v, px.x, px.y));
}

gool::sizef element::viewport_size_in_dips(view* v) {
  ensure_element_layout(this, v);
  gool::pointf px = script_rect_size(get_viewport_rect(v));
  return script_size(script_box_dips(v, px.x, px.y));
}

gool::pointf element::client_offset_in_dips(view* v) {
  ensure_element_layout(this, v);
  return script_box_dips(v, float(layout->borders[0]), float(layout->borders[1]));
}

gool::pointf element::scroll_position_in_dips(view* v) {
  ensure_element_layout(this, v);
  gool::point p = get_scroll_position(v);
  return script_scroll_dips(v, float(p.x), float(p.y));
}

gool::sizef element::scroll_extent_in_dips(view* v) {
  ensure_element_layout(this, v);
  scroll_info info;
  get_scroll_info(v, info);
  gool::pointf px = script_rect_size(info.content);
  return script_size(script_scroll_dips(v, px.x, px.y));
}

gool::rectf element::bounding_rect_in_dips(view* v) {
  ensure_element_layout(this, v);
  gool::rect box = border_box(v, 3);
  gool::pointf origin = script_box_dips(v, float(box.left), float(box.top));
  gool::pointf size = script_rect_size(box);
  gool::pointf extent = script_box_dips(v, size.x, size.y);
  return {origin.x, origin.y, origin.x + extent.x, origin.y + extent.y};
}

gool::point element::dips_to_script_pixels(view* v, gool::pointf p) {
  return v ? v->get_resolution_provider().dips_to_pixels(p.x, p.y)
           : gool::point{tool::truncate_to_int32(p.x), tool::truncate_to_int32(p.y)};
}

void element::scroll_to_dips(view* v, gool::pointf p) {
  ensure_element_layout(this, v);
  scroll_to_point(v, dips_to_script_pixels(v, p));
}

gool::pointf element::pixels_per_dip(view* v) const {
  if (!v) return {1, 1};
  gool::point r = v->get_resolution_provider().get_resolution();
  return {float(r.x) / 96, float(r.y) / 96};
}

}  // namespace html
