// The Direct2D application's surfaces and paths.
#include "platform/windows/d2d/application.h"

#include "html/view/current_view.h"
#include "platform/windows/d2d/bitmap_graphics.h"
#include "platform/windows/d2d/window.h"
#include "platform/windows/d2d/bits_graphics.h"
#include "platform/windows/d2d/command_list_graphics.h"
#include "platform/windows/d2d/path.h"

namespace d2d {

tool::handle<gool::path> application::create_path() { return new path; }

// Over the surface of the current view's window, so the result stays on that window's device;
// the options word is the clear colour.
tool::handle<gool::graphics> application::create_bitmap_graphics(uint32_t, gool::bitmap* target, uint32_t clear_color) {
  auto* w = dynamic_cast<window*>(html::current_view());
  return bitmap_graphics::create(w ? w->get_graphics() : nullptr, target, clear_color);
}

tool::handle<gool::graphics> application::create_bits_graphics(gool::bitmap* target, uint32_t clear_color) {
  return bitmap_bits_graphics::create(factory_.ptr(), target, clear_color);
}

tool::handle<gool::graphics> application::create_command_list_graphics(html::view* v, gool::image* recording,
                                                                       uint32_t) {
  auto* w = dynamic_cast<window*>(v);
  auto* image = dynamic_cast<recording_image*>(recording);
  if (!w || !image) return nullptr;
  return command_list_graphics::create(w->get_graphics(), image);
}

}  // namespace d2d
