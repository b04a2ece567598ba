// The size check every frame passes before it is handed out.
#include "wic/frame_reader.h"

namespace wic {

std::unique_ptr<frame_reader> checked_frame(std::unique_ptr<frame_reader> frame, bool opened, HRESULT& failure) {
  if (!opened) {
    failure = WINCODEC_ERR_BADHEADER;
    return nullptr;
  }
  uint64_t width = frame->width, height = frame->height;
  if (width == 0 || height == 0 || width > max_frame_side || height > max_frame_side ||
      width * height > max_frame_pixels) {
    failure = WINCODEC_ERR_VALUEOVERFLOW;
    return nullptr;
  }
  return frame;
}

}  // namespace wic
