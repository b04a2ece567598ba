// Fitting one element, with its edges, into a slot of known size along one axis: its margins,
// borders, paddings and content share the slot by their flex weights, then it is aligned there.
#pragma once

#include <cstdint>

namespace html {

class element;
class view;

// x becomes relative to the slot's left edge. align: 2 centre, 3 right, anything else left.
void fit_horizontally(view* v, element* e, int32_t slot_width, bool with_margins, int align);
// y becomes relative to the slot's top. align: 2 middle, 3 bottom, 6 baseline (at baseline, from
// the slot's top, when set); an unaligned element without a declared height fills the slot.
void fit_vertically(view* v, element* e, int32_t slot_height, bool with_margins, int align, int32_t baseline);

}  // namespace html
