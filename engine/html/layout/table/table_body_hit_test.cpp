// Hit testing a row group: the rows that reach the point, each cell whose border box holds it
// (a spanning cell from the row it starts in), else the row whose band holds the point.
#include "html/dom/element_class.h"
#include "html/layout/kinds/block_table_body.h"
#include "html/layout/table/table_body_data.h"

namespace html {

element* block_table_body::find_at_point(element& e, view* v, gool::point p, int flags, bool exact) const {
  layout_data* d = data_of(e);
  if (!d || d->grid.row_count() == 0 || d->grid.column_count() == 0) return nullptr;
  const table_cell_grid& g = d->grid;
  for (int32_t r = g.first_row_reaching(p.y); r < g.row_count(); ++r) {
    const table_row& row = g.rows[size_t(r)];
    if (row.y > p.y) break;
    for (int32_t column : row.anchors) {
      const table_slot& s = row.slot(column);
      element* cell = s.element.ptr();
      element* anchor = row.row_element.ptr();
      if (!anchor || !cell->has_layout_data()) continue;
      gool::point a = anchor->get_offset_position(v), c = cell->get_offset_position(v);
      gool::point q{p.x - a.x - c.x, p.y - a.y - c.y};
      gool::rect box = cell->border_box(v, 0);
      if (q.x < box.left || q.x >= box.right || q.y < box.top || q.y >= box.bottom) continue;
      element* hit = cell->find_element_at(v, q, flags, exact);
      return hit ? hit : cell;
    }
    if (p.y >= row.y && p.y < row.y + row.height && row.row_element) return row.row_element.ptr();
  }
  return nullptr;
}

}  // namespace html
