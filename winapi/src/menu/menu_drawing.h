// Painting a menu bar and an open sub-menu into 32-bit premultiplied BGRA pixels (rows
// top-down), as the window manager shows them.
#pragma once

#include <cstdint>

#include "menu/menu_layout.h"

namespace winapi::menu {

struct canvas {
  uint8_t* pixels;
  int width;
  int height;
  int stride;  // bytes between rows
};

// The bar in the face colour with its labels; the item `open` (or none for -1) highlighted.
void draw_bar(const menu_layout& bar, int open, const canvas& to, UINT dpi);
// The sub-menu with its border, separators, check marks, accelerators and arrows; the item
// `hot` highlighted.
void draw_popup(const menu_layout& popup, int hot, const canvas& to, UINT dpi);

}  // namespace winapi::menu
