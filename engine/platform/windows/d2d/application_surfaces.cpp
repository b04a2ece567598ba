// The Direct2D application's surfaces and paths.
#include "platform/windows/d2d/application.h"

namespace d2d {

tool::handle<gool::path> application::create_path() { return nullptr; }
tool::handle<gool::graphics> application::create_bitmap_graphics(uint32_t, gool::bitmap*, uint32_t) { return nullptr; }
tool::handle<gool::graphics> application::create_bits_graphics(gool::bitmap*) { return nullptr; }

}  // namespace d2d
