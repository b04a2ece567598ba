// Fuzzes the graphics table's image_load over random bytes (the readers behind it have targets
// of their own): a decoded image is asked for its size, drawn, saved as its own bytes and
// released; a refusal answers -1 and hands out nothing.
#include <cstdlib>

#include "api/handle_registry.h"
#include "api/trovex_api.h"

namespace {

void ignore_bytes(void*, const uint8_t*, uint32_t) {}

void draw(void* tag, trovex_handle gx, uint32_t, uint32_t) {
  const trovex_graphics_api& g = *trovex::get_api()->graphics_function_table();
  float w = 64, h = 64;
  g.draw_image(gx, *static_cast<trovex_handle*>(tag), 0, 0, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  trovex::handle_registry::instance().allocate();
  const trovex_graphics_api& g = *trovex::get_api()->graphics_function_table();
  trovex_handle image = 0;
  int32_t answer = g.image_load(data, uint32_t(size), &image);
  if (answer != 0) {
    if ((answer != -1 && answer != 1) || image != 0) abort();
    return 0;
  }
  uint32_t width = 0, height = 0;
  int32_t alpha = 0;
  if (g.image_get_info(image, &width, &height, &alpha) != 0) abort();
  trovex_handle canvas = 0;
  if (g.image_create(&canvas, 64, 64, 1) == 0) {
    g.image_paint(canvas, draw, &image);
    g.image_release(canvas);
  }
  g.image_save(image, ignore_bytes, nullptr, 0, 0);
  if (g.image_release(image) != 0) abort();
  return 0;
}
