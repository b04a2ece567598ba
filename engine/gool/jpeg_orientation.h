// The camera orientation of a JPEG photograph: the EXIF orientation tag found in an APP1
// segment before the start of scan, without a general EXIF library.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"

namespace gool::jpeg {

// Scans the markers up to the start of scan. True when the scan reached it; orientation is
// then 1..8 from the first orientation tag, or 0 when there is none or it is invalid. False
// for data that is not a JPEG or ends inside its headers.
bool read_orientation(tool::bytes data, uint32_t& orientation);

}  // namespace gool::jpeg
