// A cell selection drawn over the cells of a row group: every selected cell of the selection's
// rows is tinted with the selection background at half strength, so that its content shows.
#include <algorithm>

#include "gool/graphics.h"
#include "html/dom/element_class.h"
#include "html/layout/kinds/block_table_body.h"
#include "html/layout/selection_ctx.h"
#include "html/layout/table/table_body_data.h"
#include "html/paint/box_paint.h"
#include "html/view/view.h"

namespace html {

void block_table_body::draw_cell_selection(element& e, view* v, gool::graphics* gx, gool::point content) {
  selection_ctx* sel = v ? v->current_selection_ctx : nullptr;
  layout_data* d = data_of(e);
  if (!sel || !d || !sel->table || sel->table.ptr() != e.get_layout_parent()) return;
  if (sel->selection_type(v) != selection_ctx::type_cells) return;
  const gool::argb tint = (sel->get_selection_background(v) & 0x00FFFFFFu) | 0x7F000000u;
  const table_cell_grid& g = d->grid;
  for (int32_t r = std::max(sel->first_row, 0); r <= sel->last_row && r < g.row_count(); ++r) {
    const table_row& row = g.rows[size_t(r)];
    element* re = row.row_element.ptr();
    if (!re || !re->has_layout_data()) continue;
    gool::point at = re->get_offset_position(v);
    row.for_each_cell([&](const table_slot& s) {
      element* cell = s.element.ptr();
      if (!cell->has_state(state::selected) || !cell->has_layout_data()) return;
      gool::point c = cell->get_offset_position(v);
      gx->fill_rect_color(paint_moved(cell->border_box(v, 0), {content.x + at.x + c.x, content.y + at.y + c.y}), tint);
    });
  }
}

}  // namespace html
