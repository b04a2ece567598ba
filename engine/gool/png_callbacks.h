// The error handlers that the PNG reader and writer give libpng: an error jumps back to the
// setjmp of the call into libpng, a warning is dropped.
#pragma once

#include <png.h>

namespace gool::png {

[[noreturn]] inline void jump_on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
inline void ignore_warning(png_structp, png_const_charp) {}

}  // namespace gool::png
