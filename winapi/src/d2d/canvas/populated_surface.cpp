// A cairo image surface over a populated block, which is given back when the surface goes.
#include "d2d/canvas/populated_surface.h"

#include "base/populated_memory.h"

namespace winapi::d2d {
namespace {

struct populated_block {
  void* data;
  size_t bytes;
};

const cairo_user_data_key_t populated_block_key{};

void release_populated_block(void* held) {
  auto* block = static_cast<populated_block*>(held);
  release_populated(block->data, block->bytes);
  delete block;
}

}  // namespace

cairo_surface_t* create_populated_surface(cairo_format_t format, int width, int height) {
  int stride = cairo_format_stride_for_width(format, width);
  void* data = stride > 0 && height > 0 ? allocate_populated(size_t(stride) * size_t(height)) : nullptr;
  // Sizes cairo refuses, or memory that cannot be had, get cairo's own answer.
  if (!data) return cairo_image_surface_create(format, width, height);
  auto* block = new populated_block{data, size_t(stride) * size_t(height)};
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(static_cast<unsigned char*>(data), format, width, height, stride);
  if (cairo_surface_set_user_data(surface, &populated_block_key, block, release_populated_block) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    release_populated_block(block);
    return cairo_image_surface_create(format, width, height);
  }
  return surface;
}

}  // namespace winapi::d2d
