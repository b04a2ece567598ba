// The screen as a GDI device: its one device context and its resolution, 96 pixels per inch
// unless tests set another.
#pragma once

#include "windef.h"

namespace winapi {

struct screen_dpi {
  int x = 96;
  int y = 96;
};

screen_dpi current_screen_dpi();
// Any numbers, 0 included: a device that reports nothing is a case callers must handle.
void set_screen_dpi(screen_dpi dpi);

// The screen's size in millimetres (GetDeviceCaps HORZSIZE, VERTSIZE); -1 takes it from the
// resolution again.
void set_screen_physical_size(int width_mm, int height_mm);

// The screen's device context: the same handle for every caller and thread.
HDC screen_dc();

}  // namespace winapi
