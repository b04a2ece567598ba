// Handing figures to cairo: in device coordinates for fills, in user coordinates under the
// target's matrix for strokes (so that the pen follows the transform). Figures reaching past
// the device limit are flattened and cut to it first.
#pragma once

#include <cairo.h>

#include "d2d/geometry/path_data.h"

namespace winapi::d2d {

// Appends the filled figures mapped by `to_device`; cr's matrix must be the identity. False
// when nothing finite remains.
bool append_fill_path(cairo_t* cr, const path_data& data, const affine& to_device);

// More dashes than this in one stroke draw as a solid line, which is what so many look like.
inline constexpr double most_dashes = 100000;

// Appends every figure for a pen `width` user units wide, the figures mapped into user space
// by `shape`, and sets cr's matrix to `to_device`. `whole` is false when figures were cut; then
// each cut piece starts a little early, so that a dash pattern of `dash_period` user units
// (0 for none) keeps its phase along the figure, and `cut_length`, when given, gets the user
// length of what was appended.
bool append_stroke_path(cairo_t* cr, const path_data& data, const affine& shape, const affine& to_device, double width,
                        bool& whole, double dash_period = 0, double* cut_length = nullptr);

// The rectangle in device space, cut to the device limit; false when it is not finite.
bool append_device_rect(cairo_t* cr, point a, point b);

}  // namespace winapi::d2d
