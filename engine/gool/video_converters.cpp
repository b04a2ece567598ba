// The choice of a video frame converter by colour-space code.
#include "gool/video_converters.h"

namespace gool {

// Turns a colour-space code into a newly allocated converter built for one frame size, so a new
// size needs a new converter just as a new code does.
tool::handle<color_space_converter> make_color_space_converter(int code, size frame) {
  int w = frame.width, h = frame.height;
  switch (code) {
    case color_space_yv12: return new YV12_space_converter(w, h);
    case color_space_iyuv: return new YUV420_space_converter(w, h);
    case color_space_nv12: return new NV12_space_converter(w, h);
    case color_space_yuy2: return new YUY2_space_converter(w, h);
    case color_space_rgb24: return new RGB24_space_converter(w, h);
    case color_space_rgb555: return new RGB555_space_converter(w, h);
    case color_space_rgb565: return new RGB565_space_converter(w, h);
    case color_space_rgb32: return new RGB32_space_converter(w, h);
    case color_space_bgr32: return new BGR32_space_converter(w, h);
    // color_space_copy lands here too; an unknown code gets this converter rather than null, so
    // the caller cannot tell the two apart.
    default: return new color_space_converter(w, h);
  }
}

}  // namespace gool
