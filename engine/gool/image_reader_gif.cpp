// GIF through the engine's own decoder; a single frame comes back as a still bitmap.
#include "gool/animated_image.h"
#include "gool/gif_decoder.h"
#include "gool/image_reader.h"

namespace gool {

tool::handle<image> gif_reader::read() {
  tool::handle<animated_image> animation;
  if (!gif::decode(input(), animation) || !animation) return nullptr;
  if (animation->frames().length > 1) return animation.ptr();
  tool::handle<image> still = animation->first_frame();
  still->decoded = std::move(animation->decoded);
  return still;
}

}  // namespace gool
