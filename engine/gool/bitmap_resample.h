// A bitmap's pixels at another size, on the CPU: each axis on its own, averaged over the source
// pixels a target pixel covers when it shrinks, interpolated between the two nearest pixel
// centres when it grows. Premultiplied words stay premultiplied.
#pragma once

#include "gool/bitmap.h"

namespace gool {

// Null for a bitmap without pixels or a target side below 1.
tool::handle<bitmap> resampled(bitmap& source, size to);

}  // namespace gool
