// The decoder's frame object over a frame reader.
#pragma once

#include <memory>

#include "wic/frame_reader.h"

namespace wic {

// A new frame holding one reference.
IWICBitmapFrameDecode* create_bitmap_frame(std::unique_ptr<frame_reader> reader);

}  // namespace wic
