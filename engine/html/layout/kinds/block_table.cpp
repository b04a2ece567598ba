// Tables: re-classing, and the step before the row groups are laid out that shares the table's
// width among the columns and positions them.
#include "html/layout/kinds/block_table.h"

#include "html/dom/element_lengths.h"
#include "html/layout/kinds/block_table_fixed.h"
#include "html/layout/table/table_layout_data.h"
#include "html/layout/table/table_sizing.h"
#include "html/style/style.h"

namespace html {

const block_table& block_table::instance() {
  static const block_table k;
  return k;
}

block_table::layout_data* block_table::data_of(const element& e) {
  // Tests the record and not the class, so it also finds the record of a block_table_fixed
  // element, which morph_to_table gives the same record type.
  if (!e.layout || !e.layout->is_of_type(layout_data::table_type_id())) return nullptr;
  return static_cast<layout_data*>(e.layout.ptr());
}

void block_table::prepare_children_layout(element& e, view* v) const {
  layout_data* d = data_of(e);
  if (!d) return;
  // The column distribution below reads the intrinsic widths, so they are measured first if no
  // pass has done so yet.
  if (d->min_content_width == layout_data::unset) e.measure_intrinsic_widths(v);
  if (d->table_columns->count() == 0) return;
  const style* s = e.get_style(v);
  gool::rect viewport = e.get_viewport_rect(v);
  bool collapse = s->border_collapse == 1;
  // Collapsed borders leave no gaps between columns, so border-spacing counts only for separate
  // borders.
  int32_t spacing = collapse || !length_is_set(s->border_spacing_x)
                        ? 0
                        : element_pixels(v, &e, s->border_spacing_x, {viewport.width(), viewport.height()}, true);
  table_column_layout p;
  p.fixed = is_fixed_layout();
  bool auto_width = !length_is_set(s->width) || s->width.is_keyword(length::kw_auto);
  // Holds only for an automatic width with room for every column's preferred width: with a
  // max_content_width of 400, a content width of 500 sets it and 300 does not.
  p.use_max = auto_width && d->max_content_width != layout_data::unset && d->content_width >= d->max_content_width;
  p.viewport_width = viewport.width();
  p.remembered_width = d->settled_width;
  p.min_content_width = d->min_content_width == layout_data::unset ? 0 : d->min_content_width;
  // INT32_MIN marks a length that gave no pixel value; passed on as a number it would wreck the
  // column sums, so it becomes 0.
  p.spacing = spacing == INT32_MIN ? 0 : spacing;
  p.left_extent = d->children_left_extent;
  p.right_extent = d->children_right_extent;
  p.direction = s->direction == style::unset ? 0 : s->direction;
  distribute_table_columns(*d->table_columns, p);
}

table_layout_data& element::morph_to_table(view*, bool fixed) {
  const element_class& k = fixed ? static_cast<const element_class&>(block_table_fixed::instance()) : block_table::instance();
  // Switching between the fixed and the automatic class fails this test even for an existing
  // table, so it gets a new record and loses its columns and measured widths until they are built
  // again.
  if (&klass() == &k && block_table::data_of(*this)) return *block_table::data_of(*this);
  internal_flags |= flag::has_layout_object;
  reclass(k);
  tool::handle<html::layout_data> fresh(new table_layout_data());
  layout = fresh;
  return *block_table::data_of(*this);
}

}  // namespace html
