// A row group's passes in a real document: its cells measured into the columns it shares with
// its table, laid out at their column widths and measured into rows, the height shared among
// the rows and rows and cells placed. A TBODY of a fixed-layout table measures its first shown
// row only and repeats its heights.
#include <algorithm>

#include "html/dom/element_lengths.h"
#include "html/layout/kinds/block_horizontal.h"
#include "html/layout/kinds/block_table.h"
#include "html/layout/kinds/block_table_body.h"
#include "html/layout/layout_length.h"
#include "html/layout/table/table_body_data.h"
#include "html/layout/table/table_element_source.h"
#include "html/markup/tags.h"
#include "html/style/style.h"

namespace html {

namespace {

// The table above the row group, null when none.
element* table_body_table(element& e) {
  for (element* p = e.get_layout_parent(); p; p = p->get_layout_parent())
    if (p->is_table()) return p;
  return nullptr;
}

// Other row groups of a fixed-layout table, such as THEAD, are measured in the ordinary way. The
// null test has to precede the cast, since a group may have no table above it.
bool table_body_fixed(element& e) {
  element* t = table_body_table(e);
  return e.tag_id() == tag::id_tbody && t && static_cast<const block_table&>(t->klass()).is_fixed_layout();
}

// The table's border model and spacings: collapsed borders have none.
struct table_body_model {
  bool collapse = false;
  int32_t sx = 0, sy = 0;
};

// Without a table above, the group's own style supplies the model. Collapsed borders return early,
// leaving both spacings at 0.
table_body_model table_body_model_of(view* v, element& e) {
  table_body_model m;
  element* t = table_body_table(e);
  const style* s = (t ? t : &e)->get_style(v);
  m.collapse = s->border_collapse == 1;
  if (m.collapse) return m;
  gool::rect r = e.get_viewport_rect(v);
  // An unset length, an INT32_MIN result and a negative one all become 0, so the passes below
  // never see a negative gap.
  auto spacing = [&](const length& l, bool horizontal) {
    if (!length_is_set(l)) return 0;
    int32_t px = element_pixels(v, t ? t : &e, l, {r.width(), r.height()}, horizontal);
    return px == INT32_MIN ? 0 : std::max(0, px);
  };
  m.sx = spacing(s->border_spacing_x, true);
  m.sy = spacing(s->border_spacing_y, false);
  return m;
}

// Copies the finished grid into the row elements, so row.y and row.cell_height must be settled
// before the call.
void table_body_place_rows(table_body_layout_data& d) {
  const int32_t left = int32_t(d.inner_borders[0]) + d.inner_paddings[0];
  int32_t width = 0;
  // The row width is the furthest right edge of any column, whatever their order: columns at 2 and
  // 54 with widths 50 and 30 give 84. The sum is made in 64 bits and then clamped, so it cannot
  // overflow.
  for (const table_column& c : d.grid.columns->items) width = std::max(width, clamp_layout_length(int64_t(c.x) + c.width));
  for (table_row& row : d.grid.rows) {
    element* r = row.row_element.ptr();
    if (!r || !r->has_layout_data()) continue;
    r->set_position({left, row.y});
    r->layout->content_width = std::max(width, d.content_width);
    r->layout->content_height = row.cell_height;
    row.laid_out = 1;
  }
}

}  // namespace

// The maximum is raised to at least the minimum, so callers can rely on min <= max.
void block_table_body::measure_intrinsic_widths(element& e, view* v) const {
  layout_data* d = data_of(e);
  if (!d) return;
  table_body_model m = table_body_model_of(v, e);
  table_element_source src(v, d->grid, m.collapse);
  table_extent x = measure_table_columns(d->grid, src, table_body_fixed(e), m.sx, flow_inner_edges(*d, 0));
  d->min_content_width = x.min;
  d->max_content_width = std::max(x.min, x.max);
}

// Takes a width and returns the minimum height that results. The width is stored before the reuse
// test, so it is current even when the earlier measures are kept.
int block_table_body::layout_for_width(element& e, view* v, int w) const {
  layout_data* rec = data_of(e);
  if (!rec) return 0;
  layout_data& d = *rec;
  d.content_width = w;
  const int32_t vw = std::abs(e.get_viewport_rect(v).width());
  if (d.reuse_width_pass(w, vw)) return layout_length_or_zero(d.min_content_height);
  d.content_height = 0;
  // The columns need their width measures before cells are laid out in them, so a group not yet
  // measured is measured here.
  if (d.min_content_width == layout_data::unset) e.measure_intrinsic_widths(v);
  if (d.grid.row_count() == 0 || d.grid.column_count() == 0) {
    d.min_content_height = d.max_content_height = 0;
    return 0;
  }
  table_body_model m = table_body_model_of(v, e);
  table_element_source src(v, d.grid, m.collapse);
  const int32_t insets = flow_inner_edges(d, 1);
  table_extent x = table_body_fixed(e) ? measure_fixed_table_rows(d.grid, src, m.sx, m.sy, insets)
                                       : measure_table_rows(d.grid, src, m.sx, m.sy, insets);
  d.min_content_height = x.min;
  d.max_content_height = std::max(x.min, x.max);
  return d.min_content_height;
}

// Takes the final height, places rows and cells, and returns the content width. The height is
// recorded before the early returns, so an empty group keeps it too.
int block_table_body::layout_for_height(element& e, view* v, int h) const {
  layout_data* rec = data_of(e);
  if (!rec) return 0;
  layout_data& d = *rec;
  d.content_height = h;
  const int32_t vh = std::abs(e.get_viewport_rect(v).height());
  if (d.grid.row_count() == 0 || d.grid.column_count() == 0) return d.content_width;
  // A viewport height of 0 never counts as a match, so in that case placement runs again.
  if (d.min_content_height != layout_data::unset && d.max_content_height != layout_data::unset && d.laid_out_height == vh &&
      vh != 0)
    return d.content_width;
  d.laid_out_height = vh;
  table_body_model m = table_body_model_of(v, e);
  table_element_source src(v, d.grid, m.collapse);
  const int32_t top = int32_t(d.inner_borders[1]) + d.inner_paddings[1];
  const bool rtl = e.get_style(v)->direction == 1;
  // Fixed rows are placed directly, with no sharing out of the given height.
  if (table_body_fixed(e)) {
    place_fixed_table_rows(d.grid, src, m.sy, top, rtl, 0);
  } else {
    // Both heights include the vertical inner edges, which are taken off to leave the room for
    // rows: h 100, minimum 120 and edges 10 give 110. The minimum wins over a smaller h, so rows
    // are not squeezed below their content.
    int32_t height = std::max(h, layout_length_or_zero(d.min_content_height)) - flow_inner_edges(d, 1);
    // Rows get their heights before the cells are placed, because the cells are positioned within
    // them.
    distribute_table_rows(d.grid, src, height, m.sy, top);
    place_table_cells(d.grid, src, m.sy, rtl, 0);
  }
  // Comes last in both cases, since it hands the row positions and heights decided above to the
  // row elements.
  table_body_place_rows(d);
  return d.content_width;
}

}  // namespace html
