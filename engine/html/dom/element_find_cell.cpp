// The cell a child stands in, found through the rows and columns of the element's class.
#include "html/dom/element.h"
#include "html/dom/element_class.h"

namespace html {

bool element::find_cell(const element* cell, int32_t& row, int32_t& column) {
  if (!cell) return false;
  const element_class& k = klass();
  const int32_t rows = k.get_row_count(*this), columns = k.get_column_count(*this);
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c)
      if (k.get_cell_at(*this, r, c) == cell) {
        row = r;
        column = c;
        return true;
      }
  return false;
}

}  // namespace html
