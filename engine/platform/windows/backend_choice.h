// The process-wide choices of the Windows layer: which graphics layer draws (from the system's
// version, then the command line and the engine option), whether documents follow the
// platform's themes, and the application lock that guards the application instance and the
// Direct2D font selection.
#pragma once

#include "tool/lock.h"

namespace mswin {

enum graphics_layer_code : int {
  gdi_plus_layer = 1,
  d2d_warp_layer = 2,
  d2d_layer = 3,
  skia_layer = 4,         // accepted on the command line, served by GDI+
  skia_opengl_layer = 5,  // likewise
};

// Direct2D on the hardware above Windows 7 without service pack, its software rasterizer on
// exactly that system, GDI+ below.
int default_graphics_layer(int os_code);

int graphics_layer();
// Written unchanged, as the engine option does.
void set_graphics_layer(int layer);

// Reported to documents as the media variable "uses-platform-themes"; true at first.
bool uses_platform_themes();
void set_uses_platform_themes(bool on);

// A recursive critical section.
tool::mutex& application_lock();

// Made at start-up: the version code and the default layer, then the lock.
void build_graphics_layer();
void build_application_lock();
void release_application_lock();

}  // namespace mswin
