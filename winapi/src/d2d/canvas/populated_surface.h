// Image surfaces for render targets' back buffers, over memory whose pages are made present
// in one call (base/populated_memory.h): a frame is written whole at its first clear.
#pragma once

#include <cairo.h>

namespace winapi::d2d {

// A new zeroed image surface that owns its memory; check its status as cairo's own.
cairo_surface_t* create_populated_surface(cairo_format_t format, int width, int height);

}  // namespace winapi::d2d
