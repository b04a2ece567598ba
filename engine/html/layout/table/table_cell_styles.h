// What table sizing reads from styles: the weight of a cell's width or height, and whether a
// row takes part in table layout.
#pragma once

#include <cstdint>

#include "html/css/length.h"

namespace html {

class element;
class view;

// A "*" length weighs its thousandths ("2*" is 2000); with percentages, a percentage weighs ten
// times the percent (50% is 500); anything else 0.
int32_t table_length_weight(const length& l, bool with_percentages);
// Hidden for table layout: no row element, display unset or none, visibility collapse or none,
// or out of flow.
bool table_row_hidden(view* v, element* row);
// Visibility collapse: the row counts in no span's height.
bool table_row_collapsed(view* v, element* row);

}  // namespace html
