// A table's own passes: the block's measure with the row groups filling the shared columns and
// the widest child setting the content widths, and the column widths shared out before the
// vertical flow lays the row groups out.
#include <algorithm>

#include "html/layout/kinds/block_horizontal.h"
#include "html/layout/kinds/block_table.h"
#include "html/layout/layout_length.h"
#include "html/layout/table/table_layout_data.h"
#include "html/style/style.h"

namespace html {

void block_table::measure_intrinsic_widths(element& e, view* v) const {
  layout_data* d = data_of(e);
  if (!d) return;
  // A row group building its rows forgets the shared columns' measures: all are built first,
  // then every row group measures into the columns afresh.
  for (const element_handle& c : d->layout_children) c->ensure_layout(v);
  d->table_columns->drop_measures();
  for (const element_handle& c : d->layout_children)
    if (c->is_table_body() && c->has_layout_data()) c->layout->drop_intrinsic_sizes();
  block::measure_intrinsic_widths(e, v);
  const int64_t insets = flow_inner_edges(*d, 0);
  int32_t min = layout_length_or_zero(d->min_content_width), max = layout_length_or_zero(d->max_content_width);
  d->children_left_extent = d->children_right_extent = 0;
  for (const element_handle& c : d->layout_children) {
    c->ensure_layout(v);
    if (!c->has_layout_data()) continue;
    c->resolve_horizontal_edges(v, {});
    const html::layout_data& cd = *c->layout;
    d->children_left_extent = std::max(d->children_left_extent, clamp_layout_length(int64_t(cd.margins[0]) + cd.borders[0] + cd.paddings[0]));
    d->children_right_extent = std::max(d->children_right_extent, clamp_layout_length(int64_t(cd.margins[2]) + cd.borders[2] + cd.paddings[2]));
    min = std::max(min, clamp_layout_length(insets + c->get_min_content_width(v)));
    max = std::max(max, clamp_layout_length(insets + c->get_max_content_width(v)));
  }
  d->min_content_width = min;
  d->max_content_width = std::max(min, max);
}

int block_table::layout_for_width(element& e, view* v, int w) const {
  if (layout_data* d = data_of(e)) {
    d->content_width = w;
    d->settled_width = w;
    prepare_children_layout(e, v);
  }
  return block_vertical::layout_for_width(e, v, w);
}

}  // namespace html
