// Painting a row group: the rows that reach the visible part, each with its background and
// border and then its cells (rows draw the cells they hold), then the outline pass.
#include "gool/paint_guards.h"
#include "html/dom/element_class.h"
#include "html/layout/kinds/block_table_body.h"
#include "html/layout/kinds/block_table_row.h"
#include "html/layout/table/table_body_data.h"
#include "html/layout/table/table_cell_styles.h"
#include "html/paint/box_paint.h"
#include "html/style/style.h"

namespace html {

namespace {

// Rows and cells both pass through this test, and one that fails it is skipped together with all
// it would draw. An unset visibility or position passes, since each comparison counts only once
// the value is set.
bool table_paint_shown(view* v, element* e) {
  const style* s = e->get_style(v);
  if (s->is_display_none() || (int_is_set(s->visibility) && s->visibility != style::visible)) return false;
  if (int_is_set(s->position) && s->position >= style::relative) return false;
  return !e->has_state(state::popup);
}

}  // namespace

void block_table_body::draw_content(element& e, view* v, gool::graphics* gx, gool::point origin, bool clip) const {
  layout_data* d = data_of(e);
  if (!d || d->grid.row_count() == 0 || d->grid.column_count() == 0) return;
  const style* s = e.get_style(v);
  gool::rect c = paint_moved(e.paint_clip_rect(v), origin);
  // An empty clip ends the painting only when the caller asked for clipping.
  if (c.is_empty() && clip) return;
  // The guard lives until the function returns, so the outline and the cell selection are drawn
  // under it as well as the rows.
  gool::clip_guard guard(gx, c, clip && int_or_zero(s->overflow_y) >= 1, s->has_opaque_background() ? 0 : 1);
  gool::point scroll = e.get_content_origin(v);
  gool::point content{origin.x - scroll.x, origin.y - scroll.y};
  const int32_t bottom = std::min(c.bottom, gx->clip_box.bottom);
  // Rows keep their y in content coordinates, so the clip top is moved there first: a top of 120
  // with content.y at 20 searches from 100.
  for (int32_t r = d->grid.first_row_reaching(std::max(c.top, gx->clip_box.top) - content.y); r < d->grid.row_count(); ++r) {
    const table_row& row = d->grid.rows[size_t(r)];
    // Rows run downwards, so the first one starting below the bottom ends the walk. The sum is
    // 64-bit because y may be clamped near the int32_t limit.
    if (int64_t(row.y) + content.y > bottom) break;
    element* re = row.row_element.ptr();
    if (!re || table_row_hidden(v, re) || !table_paint_shown(v, re)) continue;
    gool::point at = re->get_offset_position(v);
    re->draw(v, gx, {content.x + at.x, content.y + at.y}, true);
  }
  if (gool::counted_outlines(gx) > 0) e.draw_outline(v, gx, origin, true, false, false);
  draw_cell_selection(e, v, gx, content);
}

void block_table_row::draw_content(element& e, view* v, gool::graphics* gx, gool::point origin, bool) const {
  for (const node_handle& n : e.children) {
    if (!n->is_element()) continue;
    auto* cell = static_cast<element*>(n.ptr());
    if (!cell->has_layout_data() || !table_paint_shown(v, cell)) continue;
    gool::point at = cell->get_offset_position(v);
    cell->draw(v, gx, {origin.x + at.x, origin.y + at.y}, true);
  }
}

}  // namespace html
