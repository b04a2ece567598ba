// The grid's passes. The column pass feeds every cell's width needs to the column tracks and
// solves them for the width; the rows are measured from the children laid out at their column
// spans, then solved for the height, and each child is placed in its cells.
#include <algorithm>

#include "html/dom/element_lengths.h"
#include "html/layout/fit_box.h"
#include "html/layout/kinds/block_grid.h"
#include "html/layout/kinds/block_horizontal.h"
#include "html/layout/layout_length.h"
#include "html/style/style.h"

namespace html {

namespace {

using grid_data = block_grid::layout_data;

// A child displayed as contents is not counted here; grid_cell_vertical_align adds that case for
// itself.
bool grid_is_inline_level(const style* s) {
  return s->display == style::display_inline || s->display == style::display_inline_block ||
         s->display == style::display_inline_table;
}

// Inline blocks, floats, out-of-flow children and inline children in flow count with all their
// edges and keep their margins out of the gaps.
bool grid_is_atomic(view* v, element* c, const style* s) {
  // Inline blocks and inline tables count whether or not they are in flow; a plain inline child
  // has to be in normal flow to count by its display alone.
  if (s->display == style::display_inline_block || s->display == style::display_inline_table) return true;
  if (c->get_float_side(v) != 0 || c->is_out_of_flow(v)) return true;
  return s->display == style::display_inline && c->is_in_normal_flow(v);
}

// An unset length returns the default flex_size. A "*" length becomes a weight over 0 pixels, with
// negative weights raised to 0; anything else is resolved to pixels against base.
flex_size grid_flex_size(view* v, element* e, const length& l, int32_t base, bool horizontal) {
  flex_size f;
  if (!length_is_set(l)) return f;
  if (l.unit() == length::flex) {
    f.flex = std::max(0, l.stored());
    f.px = 0;
    return f;
  }
  f.px = element_pixels(v, e, l, {base, base}, horizontal);
  return f;
}

// Joins two demands on the same gap by taking the larger, not the sum: a 4px margin beside 10px
// spacing asks for 10px, not 14px. INT32_MIN means no pixel demand, so it never replaces a real
// one, and any real one replaces it, even a negative one.
flex_size grid_join(flex_size a, flex_size b) {
  if (b.px != INT32_MIN && (a.px == INT32_MIN || b.px > a.px)) a.px = b.px;
  a.flex = std::max(a.flex, b.flex);
  return a;
}

// Middle for boxes with a "*" height or vertical edge, else an inline-level child's own
// vertical-align (baseline when unset).
int grid_cell_vertical_align(view* v, element* c) {
  const style* s = c->get_style(v);
  const length* vertical[] = {&s->margin[1], &s->margin[3], &s->border_width[1], &s->border_width[3],
                              &s->padding[1], &s->padding[3], &s->height};
  // This runs before the display is looked at, so one "*" among these lengths overrides the
  // child's own vertical-align.
  for (const length* l : vertical)
    if (l->unit() == length::flex) return 2;
  bool inline_like = grid_is_inline_level(s) || s->display == style::display_contents;
  if (!inline_like || s->visibility == style::visibility_none) return 2;
  return int_is_set(s->vertical_align) && !int_is_inherit(s->vertical_align) ? s->vertical_align : 6;
}

// What a cell asks of the tracks of one axis (0 columns, 1 rows).
struct grid_need {
  grid_cell_size size;
  // The margins before and after the child along the axis. They stay at their defaults for atomic
  // children, whose margins are already inside the size.
  flex_size leading, trailing;
};

// Reads the child's resolved borders, paddings and margins, so the child must have layout data and
// its edges must be resolved first. With 10px of borders and paddings, 5px margins on both sides
// and a constrained width of 100px, an atomic child has a minimum of 120px; another child has
// 110px and hands its margins over as leading and trailing.
grid_need grid_cell_need(view* v, element* c, int axis, int32_t base) {
  const style* s = c->get_style(v);
  const layout_data& cd = *c->layout;
  grid_need n;
  // Edge arrays run left, top, right, bottom, so axis and axis + 2 are the two opposite edges: 0
  // and 2 for columns, 1 and 3 for rows.
  const int a = axis, b = axis + 2;
  int64_t e = int64_t(cd.borders[a]) + cd.borders[b] + cd.paddings[a] + cd.paddings[b];
  const length& extent = axis == 0 ? s->width : s->height;
  int32_t declared = INT32_MIN;
  if (axis == 0) {
    c->declared_width(declared, v, base);
    n.size.min = clamp_layout_length(e + c->constrained_width(v, base));
  } else {
    c->declared_height(declared, v, {base, base});
    n.size.min = clamp_layout_length(e + c->constrained_height(v, {base, base}));
  }
  if (grid_is_atomic(v, c, s)) {
    // The margins join e as well as the minimum, because the preferred size below is also built
    // from e.
    e += int64_t(cd.margins[a]) + cd.margins[b];
    n.size.min = clamp_layout_length(int64_t(n.size.min) + cd.margins[a] + cd.margins[b]);
  } else {
    if (declared != INT32_MIN) n.size.fixed = clamp_layout_length(e + declared);
    n.leading = grid_flex_size(v, c, s->margin[a], base, axis == 0);
    n.trailing = grid_flex_size(v, c, s->margin[b], base, axis == 0);
  }
  n.size.flex = flow_flex_weight(extent);
  // A child whose overflow is set to 1 or more leaves the preferred size at its default, so its
  // full content does not widen the track.
  int32_t overflow = axis == 0 ? s->overflow_x : s->overflow_y;
  if (!int_is_set(overflow) || overflow < 1)
    n.size.preferred = clamp_layout_length(e + (axis == 0 ? c->get_max_content_width(v) : c->get_max_content_height(v)));
  return n;
}

// Feeds one axis: single-track cells with the spacing joined into their interior gaps, then the
// spanning ones. The row axis also keeps the baselines of its inline-level single-row cells.
void grid_feed(view* v, element& e, grid_data& d, int axis, int32_t base) {
  grid_track_list& list = axis == 0 ? d.columns : d.rows;
  const style* s = e.get_style(v);
  flex_size spacing = grid_flex_size(v, &e, axis == 0 ? s->border_spacing_x : s->border_spacing_y, base, axis == 0);
  const int32_t count = list.track_count();
  bool spanning = false;
  for (grid_cell& cell : d.cells) {
    element* c = cell.element;
    // A template area that no child claimed has a null element; it keeps its place in the grid but
    // asks nothing of the tracks.
    if (!c || !c->has_layout_data()) continue;
    int32_t first = axis == 0 ? cell.col_first : cell.row_first, last = axis == 0 ? cell.col_last : cell.row_last;
    if (first != last) {
      spanning = true;
      continue;
    }
    grid_need n = grid_cell_need(v, c, axis, base);
    if (axis == 1 && grid_is_inline_level(c->get_style(v))) {
      int32_t va = c->get_style(v)->vertical_align;
      if (!int_is_set(va) || va == 6) {
        // The baseline is read at the height the cell is placed with: a box without one sits on
        // its bottom edge, which the width pass alone does not know.
        c->layout_height(v, c->constrained_height(v, {base, base}));
        int32_t ascent = 0, descent = 0, total = 0;
        c->get_content_extent(v, ascent, descent, total);
        if (ascent != 0) {
          // Baseline records are made only up to the highest row that needs one, so a reader must
          // check the length before indexing.
          if (d.row_baselines.length() <= size_t(first)) {
            size_t old = d.row_baselines.length();
            d.row_baselines.resize(size_t(first) + 1);
            for (size_t i = old; i < d.row_baselines.length(); ++i) d.row_baselines[i] = row_baseline();
          }
          row_baseline& rb = d.row_baselines[size_t(first)];
          rb.ascent = std::max(rb.ascent, ascent);
          rb.descent = std::max(rb.descent, descent);
          // The row must hold the greatest ascent above the greatest descent, even when they come
          // from different cells. Ascent 20 with descent 5 asks for 25; a second cell with 12 and
          // 10 then asks for 20 + 10 = 30. The maxima build up, so the last such cell carries the
          // whole demand in any order.
          n.size.min = std::max(n.size.min, clamp_layout_length(int64_t(rb.ascent) + rb.descent));
        }
      }
    }
    // Spacing belongs between tracks only: the first track gets none before it and the last none
    // after it.
    if (first > 0) n.leading = grid_join(n.leading, spacing);
    if (last < count - 1) n.trailing = grid_join(n.trailing, spacing);
    list.add_cell(first, n.size, n.leading, n.trailing);
  }
  // Spanning cells wait until every single-track cell has been added, and they pass on only their
  // own margins, without the spacing.
  if (spanning)
    for (grid_cell& cell : d.cells) {
      element* c = cell.element;
      if (!c || !c->has_layout_data()) continue;
      int32_t first = axis == 0 ? cell.col_first : cell.row_first, last = axis == 0 ? cell.col_last : cell.row_last;
      if (first == last) continue;
      grid_need n = grid_cell_need(v, c, axis, base);
      // Row-spanning cells always record their span.
      if (axis == 1) n.size.flex = std::max(1, n.size.flex);
      list.add_spanning_cell(first, last, n.size, n.leading, n.trailing);
    }
  // Explicit sizes come last, since min-content and max-content copy what the cells above have
  // just measured into the track.
  list.apply_explicit_sizes(v, &e, axis == 0 ? s->flow_columns : s->flow_rows, axis);
}

// An axis holds one record more than it has tracks, the last one closing it, so two records mean
// one real track.
bool grid_has_tracks(const grid_data& d) {
  return !d.cells.is_empty() && d.columns.tracks.length() >= 2 && d.rows.tracks.length() >= 2;
}

// The column pass at width w: cells placed when the model is empty, measures refilled.
void grid_column_pass(view* v, element& e, grid_data& d, int32_t w) {
  // Existing cells and tracks are kept and only their measures are cleared, so that demands from
  // an earlier width do not pile up.
  if (d.columns.tracks.length() >= 2 && d.rows.tracks.length() >= 2) {
    d.columns.reset_measures();
    d.rows.reset_measures();
  } else {
    block_grid::resolve_grid_tracks(e, v, d);
  }
  if (!grid_has_tracks(d)) {
    d.min_content_width = d.max_content_width = flow_inner_edges(d, 0);
    return;
  }
  for (grid_cell& cell : d.cells)
    if (element* c = cell.element) {
      c->ensure_layout(v);
      if (c->has_layout_data()) {
        // Vertical edges are resolved against the width too. Both must precede the feed, which
        // adds these edges into each cell's need.
        c->resolve_horizontal_edges(v, {w, w});
        c->resolve_vertical_edges(v, {w, w});
      }
    }
  grid_feed(v, e, d, 0, w);
}

}  // namespace

void block_grid::measure_intrinsic_widths(element& e, view* v) const {
  layout_data* rec = data_of(e);
  if (!rec) return;
  layout_data& d = *rec;
  // Intrinsic widths are measured at width 0, which overwrites the column measures;
  // layout_for_width therefore runs its own column pass afterwards.
  grid_column_pass(v, e, d, 0);
  if (!grid_has_tracks(d)) return;
  const int64_t insets = flow_inner_edges(d, 0);
  const int32_t min = d.columns.min_content();
  d.min_content_width = clamp_layout_length(insets + min);
  d.max_content_width = clamp_layout_length(insets + std::max(min, d.columns.max_sum()));
}

// Solves the columns, lays each child out at its column span, then measures the rows from the
// results. It returns the minimum height; rows are solved and children positioned later, in
// layout_for_height.
int block_grid::layout_for_width(element& e, view* v, int w) const {
  layout_data* rec = data_of(e);
  if (!rec) return 0;
  layout_data& d = *rec;
  d.content_width = w;
  gool::rect r = e.get_viewport_rect(v);
  const int32_t vw = std::abs(r.width());
  if (d.reuse_width_pass(w, vw)) return layout_length_or_zero(d.min_content_height);
  d.content_height = 0;
  // This must stay ahead of the column pass at w, because it refills the same tracks at width 0.
  if (d.min_content_width == layout_data::unset) e.measure_intrinsic_widths(v);
  grid_column_pass(v, e, d, w);
  if (!grid_has_tracks(d)) {
    d.min_content_height = d.max_content_height = 0;
    return 0;
  }
  const style* s = e.get_style(v);
  // The offset is the room left over by the tracks, shifted by alignment: with 300px available and
  // 200px used, alignment 2 gives 50 and alignment 3 gives 100.
  int32_t offset_x = d.columns.solve_grid_tracks(w, s->get_horizontal_align());
  // Row measures and baselines only grow while being fed, so both are emptied before the children
  // are measured at their new widths.
  d.rows.reset_measures();
  d.row_baselines.clear();
  for (grid_cell& cell : d.cells) {
    element* c = cell.element;
    if (!c || !c->has_layout_data()) continue;
    const style* cs = c->get_style(v);
    int32_t sw = d.columns.span_size(cell.col_first, cell.col_last);
    if (int_is_set(cs->position) && cs->position > style::position_static) c->update_layer_root(v);
    if (grid_is_inline_level(cs)) {
      fit_horizontally(v, c, sw, true, cs->get_horizontal_align());
    } else {
      c->set_x(int32_t(c->layout->borders[0]) + c->layout->paddings[0]);
      c->layout_outer_width(v, sw);
    }
    // Track starts do not include the alignment offset, so it is stored with the child's own x
    // until layout_for_height sets the position.
    cell.x_offset = clamp_layout_length(int64_t(c->layout->x) + offset_x);
  }
  // Rows can be fed only now, since a child's height depends on the width it was just given.
  grid_feed(v, e, d, 1, w);
  const int64_t insets = flow_inner_edges(d, 1);
  const int32_t min = d.rows.min_content();
  d.min_content_height = clamp_layout_length(insets + min);
  d.max_content_height = clamp_layout_length(insets + std::max(min, d.rows.max_sum()));
  return d.min_content_height;
}

// Needs the columns solved and the rows fed by layout_for_width. It solves the rows for h, fits
// each child to its row span and sets its final position, returning the content width.
int block_grid::layout_for_height(element& e, view* v, int h) const {
  layout_data* rec = data_of(e);
  if (!rec) return 0;
  layout_data& d = *rec;
  d.content_height = h;
  gool::rect r = e.get_viewport_rect(v);
  const int32_t vw = std::abs(r.width()), vh = std::abs(r.height());
  if (d.cells.is_empty()) {
    d.laid_out_height = vh;
    return d.content_width;
  }
  // The earlier placement stands while both content heights are known and the viewport rectangle's
  // height is unchanged; a height of 0 always goes on to a full pass.
  if (d.min_content_height != layout_data::unset && d.max_content_height != layout_data::unset && d.laid_out_height == vh &&
      vh != 0)
    return d.content_width;
  d.laid_out_width = vw;
  d.laid_out_height = vh;
  if (!grid_has_tracks(d)) return d.content_width;
  const style* s = e.get_style(v);
  int32_t offset_y = d.rows.solve_grid_tracks(h, s->get_vertical_align(1));
  const int64_t left = int64_t(d.inner_borders[0]) + d.inner_paddings[0];
  const int64_t top = int64_t(d.inner_borders[1]) + d.inner_paddings[1];
  for (grid_cell& cell : d.cells) {
    element* c = cell.element;
    if (!c || !c->has_layout_data()) continue;
    const style* cs = c->get_style(v);
    int32_t sh = d.rows.span_size(cell.row_first, cell.row_last);
    if (grid_is_inline_level(cs)) {
      // INT32_MIN stands for no shared baseline: the cell spans several rows, or its row lies past
      // the last baseline recorded.
      int32_t baseline = INT32_MIN;
      if (cell.row_first == cell.row_last && size_t(cell.row_first) < d.row_baselines.length())
        baseline = d.row_baselines[size_t(cell.row_first)].ascent;
      fit_vertically(v, c, sh, true, grid_cell_vertical_align(v, c), baseline);
    } else {
      c->set_y(int32_t(c->layout->borders[1]) + c->layout->paddings[1]);
      c->layout_outer_height(v, sh);
    }
    cell.y_offset = clamp_layout_length(int64_t(c->layout->y) + offset_y);
    // The parts are the track's start, the grid's own border and padding, and the cell's offset: a
    // column starting at 110 with a 1px border, 4px padding and an offset of 8 puts the child at
    // 123. The sum is taken in 64 bits and then clamped.
    c->set_position({clamp_layout_length(int64_t(d.columns.tracks[size_t(cell.col_first)].start) + left + cell.x_offset),
                     clamp_layout_length(int64_t(d.rows.tracks[size_t(cell.row_first)].start) + top + cell.y_offset)});
  }
  return d.content_width;
}

}  // namespace html
