// Style readings of table sizing.
#include "html/layout/table/table_cell_styles.h"

#include "html/dom/element.h"
#include "html/style/style.h"

namespace html {

int32_t table_length_weight(const length& l, bool with_percentages) {
  // Zero and negative lengths weigh nothing.
  if (l.unit() == length::flex) return l.stored() > 0 ? l.stored() : 0;
  // 50% is stored as 50000 and comes out as 500.
  if (with_percentages && l.unit() == length::percent) return l.stored() > 0 ? l.stored() / 100 : 0;
  return 0;
}

bool table_row_hidden(view* v, element* row) {
  // Grid records that only row spans made have no row element and so count as hidden.
  if (!row) return true;
  const style* s = row->get_style(v);
  if (s->display == style::unset || s->display == style::display_none) return true;
  if (s->visibility == style::collapse || s->visibility == style::visibility_none) return true;
  return row->is_out_of_flow(v);
}

// A null row is not collapsed, although table_row_hidden calls it hidden.
bool table_row_collapsed(view* v, element* row) {
  return row && row->get_style(v)->visibility == style::collapse;
}

}  // namespace html
