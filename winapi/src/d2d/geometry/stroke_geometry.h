// The parts of a stroke cairo cannot draw itself: caps that differ between the two ends of a
// figure or are triangles, drawn as filled shapes, and dashing for triangle-capped dashes.
#pragma once

#include <vector>

#include "d2d/geometry/path_data.h"

namespace winapi::d2d {

// Adds, as closed filled figures in user space, the caps of each open figure (mapped into
// user space by `shape`) for a pen `half_width` wide.
void add_cap_shapes(const path_data& data, const affine& shape, double half_width, D2D1_CAP_STYLE start,
                    D2D1_CAP_STYLE end, path_data& caps);

// The dashes of the figures mapped by `shape`, as open hollow line figures in user space;
// `pattern` alternates dash and gap lengths in user units, `offset` is where in it each
// figure starts.
path_data dash_figures(const path_data& data, const affine& shape, const std::vector<double>& pattern, double offset,
                       double tolerance);

// A length no shorter than the figures' outline: their control polygons' length.
double control_length(const path_data& data, const affine& shape);

}  // namespace winapi::d2d
