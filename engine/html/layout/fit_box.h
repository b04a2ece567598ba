// Fitting one element, with its edges, into a slot of known size along one axis: its margins,
// borders, paddings and content share the slot by their flex weights, then it is aligned there.
#pragma once

#include <cstdint>

#include "html/dom/element.h"

namespace html {

class style;

// x becomes relative to the slot's left edge. align: 2 centre, 3 right, anything else left.
void fit_horizontally(view* v, element* e, int32_t slot_width, bool with_margins, int align);
// y becomes relative to the slot's top. align: 2 middle, 3 bottom, 6 baseline (at baseline, from
// the slot's top, when set), 4 sub and 5 super (that baseline shifted); an unaligned element
// without a declared height fills the slot.
void fit_vertically(view* v, element* e, int32_t slot_height, bool with_margins, int align, int32_t baseline);

// What one axis' seven items (margins, borders, paddings and content) made of a slot.
struct fit_share {
  int32_t content = 0;
  int32_t free = 0;
  bool flexible = false;
};
// The items share the slot by their flex weights; the edges go back into the layout record.
// b: the edges' bounds from resolving them; content_max INT32_MIN or 0 for no maximum.
fit_share fit_axis_share(view* v, element* e, const element::edge_bounds& b, int axis, int32_t slot, bool with_margins,
                         int32_t content_min, int32_t content_max, int32_t weight);
// Whether a margin, outer border, outer padding or the size of the axis is a flex length.
bool fit_axis_has_flex(const style* s, int axis);

}  // namespace html
