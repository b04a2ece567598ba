// SVG roots as boxes: a replaced size from the root record, passes that only take the box's
// size, user space drawn through the viewbox mapping between the positioned foreign content
// below and above it, and hit tests mapped back into user space in floats so that a small
// viewbox keeps its precision.
#include "html/layout/kinds/block_svg.h"

#include "html/layout/svg/svg_paint.h"
#include "html/view/view.h"

namespace html {

const block_svg& block_svg::instance() {
  static const block_svg k;
  return k;
}

block_svg::layout_data* block_svg::data_of(element& e) { return record_of<layout_data>(e); }

block_svg::layout_data& block_svg::morph(element& e) { return morph_with_record<layout_data>(e, instance()); }

element* find_svg_root(element* e, svg_root_data** data) {
  for (; e; e = e->parent())
    if (block_svg::layout_data* d = block_svg::data_of(*e)) {
      if (data) *data = d;
      return e;
    }
  return nullptr;
}

void block_svg::measure_intrinsic_widths(element& e, view* v) const {
  if (layout_data* d = data_of(e)) d->update(v, e);
}

int block_svg::layout_for_width(element& e, view*, int w) const {
  if (!e.has_layout_data()) return 0;
  e.layout->content_width = w;
  return e.layout->content_height;
}

int block_svg::layout_for_height(element& e, view* v, int h) const {
  if (!e.has_layout_data()) return 0;
  e.layout->content_height = h;
  svg_register_positioned(v, e);
  return e.layout->content_width;
}

bool block_svg::replaced_size(element& e, view* v, int axis, int32_t& out) const {
  layout_data* d = data_of(e);
  if (!d) return false;
  out = axis == 0 ? d->replaced_width(v, e) : d->replaced_height(v, e);
  return true;
}

void block_svg::draw_content(element& e, view* v, gool::graphics* gx, gool::point origin, bool) const {
  layout_data* d = data_of(e);
  if (!d || !gx) return;
  d->update(v, e);
  draw_positioned_members(e, v, gx, origin, origin, true);
  draw_svg_viewport(*d, v, e, gx, origin);
  draw_positioned_members(e, v, gx, origin, origin, false);
}

element* block_svg::find_at_point(element& e, view* v, gool::point p, int, bool) const {
  layout_data* d = data_of(e);
  if (!d) return nullptr;
  gool::pointf user;
  if (!svg_box_to_user(*d, e, {float(p.x), float(p.y)}, user)) return nullptr;
  return hit_test_svg_children(v, e, user);
}

}  // namespace html
