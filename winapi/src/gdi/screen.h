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

// The screen's size in millimetres as GetDeviceCaps reports it: by default the primary
// monitor's pixels at the screen's resolution; tests set any numbers, 0 included (a device that
// reports no size). Negative numbers return to the default.
struct screen_millimetres {
  int width = -1;
  int height = -1;
};
screen_millimetres current_screen_millimetres();
void set_screen_millimetres(screen_millimetres size);

// The screen's device context: the same handle for every caller and thread.
HDC screen_dc();

}  // namespace winapi
