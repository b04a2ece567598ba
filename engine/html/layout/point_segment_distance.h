// The distance from a point to a line segment, in whole pixels (rounded down): how far a point
// lies from a box's edge when hit testing picks the nearest box.
#pragma once

#include <cstdint>

#include "gool/geom.h"

namespace html {

// From r to the segment pq; the point on pq is found in thousandths of its length.
int32_t point_segment_distance(gool::point p, gool::point q, gool::point r);

}  // namespace html
