// The Direct2D application's surfaces and paths.
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/bits_graphics.h"
#include "platform/windows/d2d/path.h"

namespace d2d {

tool::handle<gool::path> application::create_path() { return new path; }

// Surfaces on a view's window device come with windows.
tool::handle<gool::graphics> application::create_bitmap_graphics(uint32_t, gool::bitmap*, uint32_t) { return nullptr; }

tool::handle<gool::graphics> application::create_bits_graphics(gool::bitmap* target, uint32_t clear_color) {
  return bitmap_bits_graphics::create(factory_.ptr(), target, clear_color);
}

}  // namespace d2d
