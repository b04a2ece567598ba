// The animated-PNG extension: the frame plan read from the acTL, fcTL and fdAT chunks, and
// the standalone PNG that lets libpng decode one frame.
#pragma once

#include <cstdint>
#include <vector>

#include "gool/png_decode.h"
#include "tool/text/slice.h"

namespace gool::png {

struct animation_frame {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t delay = 0;  // milliseconds, at least 1
  int disposal = 1;    // the engine's disposal code this frame asks of the next one
  int blend = 1;       // 1 replaces the canvas, 0 blends over it
  bool is_default_image = false;
  std::vector<tool::bytes> data;  // the fdAT payloads without their sequence numbers
};

struct animation {
  uint32_t declared_frames = 0;
  uint32_t plays = 0;  // 0: forever
  std::vector<animation_frame> frames;
};

// The frames of the chunks (whose data lies in `data`), at most as many as acTL declares;
// false when there is no acTL or no frame. A frame size of 0 stands for the canvas size.
bool plan_animation(tool::slice<animation_chunk> chunks, const uint8_t* data, uint32_t canvas_width,
                    uint32_t canvas_height, animation& out);

// A PNG of the frame's size made of the file's chunks before its image data (palette,
// transparency, gamma ...), the frame's data as IDAT, and IEND; CRCs computed afresh.
std::vector<uint8_t> standalone_frame(tool::bytes file, const animation_frame& frame);

}  // namespace gool::png
