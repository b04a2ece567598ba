// Re-classing an element to a layout kind. The element keeps its identity; only its class and,
// when it changes kind or has no block record yet, its layout record change. Tables take their
// own class and record, and so do image elements, grids, stacks and SVG roots and elements; text
// blocks have their own morph.
#include "html/dom/element_class.h"
#include "html/layout/kinds/block_grid.h"
#include "html/layout/kinds/block_horizontal.h"
#include "html/layout/kinds/block_horizontal_wrap.h"
#include "html/layout/kinds/block_image.h"
#include "html/layout/kinds/block_stack.h"
#include "html/layout/kinds/block_svg.h"
#include "html/layout/kinds/block_svg_element.h"
#include "html/layout/kinds/block_vertical_wrap.h"
#include "html/layout/kinds/null_layout.h"
#include "html/layout/layout_data.h"
#include "html/layout/table/table_layout_data.h"

namespace html {

namespace {

const element_class& morph_class_of_kind(int kind) {
  switch (kind) {
    case kind_vertical: return block_vertical::instance();
    case kind_horizontal: return block_horizontal::instance();
    case kind_horizontal_wrap: return block_horizontal_wrap::instance();
    case kind_vertical_wrap: return block_vertical_wrap::instance();
    case kind_null: return null_layout::instance();
    default: return block::instance();
  }
}

// The wraps keep their rows and columns in records of their own.
const void* morph_record_type(int kind) {
  if (kind == kind_horizontal_wrap) return block_horizontal_wrap::layout_data::wrap_type_id();
  if (kind == kind_vertical_wrap) return block_vertical_wrap::layout_data::columns_type_id();
  return block_layout_data::block_type_id();
}

block_layout_data* morph_fresh_record(int kind) {
  if (kind == kind_horizontal_wrap) return new block_horizontal_wrap::layout_data();
  if (kind == kind_vertical_wrap) return new block_vertical_wrap::layout_data();
  return new block_layout_data();
}

}  // namespace

int element::get_layout_kind() const { return klass().layout_kind(); }

namespace {

// Bars placed for another size would give the pass a stale viewport: they are placed again for
// the new size first, and the pass itself still sees the size it had.
void morph_replace_bars(element& e, view* v, int32_t layout_data::*side, int size) {
  if (!e.has_layout_data()) return;
  layout_data& d = *e.layout;
  if (!d.scroll.bars_placed || (!d.scroll.vertical && !d.scroll.horizontal) || d.*side == size) return;
  const int32_t was = d.*side;
  d.*side = size;
  d.scroll.place_bars(v, &e);
  d.*side = was;
}

}  // namespace

int element::layout_for_width(view* v, int w) {
  morph_replace_bars(*this, v, &layout_data::content_width, w);
  return klass().layout_for_width(*this, v, w);
}

int element::layout_for_height(view* v, int h) {
  morph_replace_bars(*this, v, &layout_data::content_height, h);
  return klass().layout_for_height(*this, v, h);
}

void element::measure_intrinsic_widths(view* v) { klass().measure_intrinsic_widths(*this, v); }

block_layout_data& element::morph_to_layout_kind(view* v, int kind) {
  if (kind == kind_table || kind == kind_table_fixed) return morph_to_table(v, kind == kind_table_fixed);
  if (kind == kind_image) return block_image::morph(*this, v);
  if (kind == kind_grid) return block_grid::morph(*this);
  if (kind == kind_stack) return block_stack::morph(*this);
  if (kind == kind_svg) return block_svg::morph(*this);
  if (kind == kind_svg_element) return block_svg_element::morph(*this);
  const element_class& k = morph_class_of_kind(kind);
  internal_flags |= flag::has_layout_object;
  bool has_block_record = layout && layout->is_of_type(morph_record_type(kind));
  if (&klass() == &k && has_block_record) return static_cast<block_layout_data&>(*layout);
  reclass(k);
  tool::handle<layout_data> fresh(morph_fresh_record(kind));
  layout = fresh;
  return static_cast<block_layout_data&>(*layout);
}

}  // namespace html
