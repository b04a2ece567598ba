// The engine's own GIF decoder: a GIF file becomes an animated image whose frames are full
// bitmaps placed on the logical screen; disposal and blending happen later, when the
// animation is stepped.
#pragma once

#include "tool/resource.h"
#include "tool/text/slice.h"

namespace gool {
class animated_image;
}

namespace gool::gif {

// True when at least one frame was decoded (out is then set); false with out null otherwise.
bool decode(tool::bytes data, tool::handle<animated_image>& out);

}  // namespace gool::gif
