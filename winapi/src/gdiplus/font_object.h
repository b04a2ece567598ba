// What a GDI+ font holds: the resolved GDI font and its em size in pixels.
#pragma once

#include <memory>

#include "gdi/font_objects.h"
#include "gdiplus.h"

struct GpFont {
  std::shared_ptr<winapi::gdi::gdi_font> font;
  REAL size = 16;
};
