// A cairo pattern of one part of an image surface, placed in device space and padded at the
// part's own edges, so that sampling never takes in the pixels beside the part.
#pragma once

#include <cairo.h>

#include "d2d/geometry/affine.h"

namespace winapi::d2d {

// The part (whole pixels of the surface, left to right and top to bottom) with `part_to_device`
// mapping the part's own pixel space, its corner at the origin, into device space; null when
// that cannot be inverted. The caller destroys the pattern.
cairo_pattern_t* part_pattern(cairo_surface_t* surface, int left, int top, int right, int bottom,
                              const affine& part_to_device, cairo_filter_t filter);

}  // namespace winapi::d2d
