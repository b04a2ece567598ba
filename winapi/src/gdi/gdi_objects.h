// The process's GDI bitmaps and memory device contexts. Handles are numbers the table hands
// out and never reuses, so a stale or made-up handle is refused instead of followed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/populated_memory.h"
#include "windef.h"
#include "wingdi.h"

namespace winapi::gdi {

struct bitmap_object {
  int width = 0;
  int height = 0;
  int bits_per_pixel = 32;
  int stride = 0;
  bool top_down = true;
  // A DIB section: the caller writes the bits directly.
  bool section = false;
  // Window backing images and DIBs are written whole: their pages come in one call.
  populated_bytes bits;
  HDC selected_in = nullptr;

  // The memory row that holds image row y (0 at the top).
  uint8_t* row(int y) { return bits.data() + size_t(top_down ? y : height - 1 - y) * size_t(stride); }
};

// The state SaveDC keeps and RestoreDC brings back.
struct dc_state {
  POINT viewport{0, 0};
  DWORD layout = 0;
};

struct gdi_font;

struct memory_dc {
  HGDIOBJ selected = nullptr;
  // The selected font; the context keeps it alive however its handle is deleted.
  HGDIOBJ font_handle = nullptr;
  std::shared_ptr<gdi_font> font;
  dc_state state;
  std::vector<dc_state> saved;
  // A window's device context draws into the window's backing image (`surface`), within
  // `clip` (device pixels); `window` is null for memory device contexts.
  HWND window = nullptr;
  std::shared_ptr<bitmap_object> surface;
  RECT clip{};
};

struct brush_object {
  COLORREF color = 0;
};

// What a device context draws on: its selected bitmap or its window's backing image, with the
// visible part in device pixels and the current state; false for the screen, an unknown handle
// or a context without pixels. Render targets bound to a device context draw through this.
struct dc_surface {
  std::shared_ptr<bitmap_object> bitmap;
  RECT clip{};
  dc_state state;
};
bool surface_of(HDC hdc, dc_surface& out);

// The largest bitmap the layer makes, in pixels.
inline constexpr int64_t max_bitmap_pixels = int64_t(1) << 28;

// A new bitmap of the size and depth (1 or 32) with zeroed bits, rows padded to row_align
// bytes; null when the size or depth is refused or memory runs out (the last error is set).
std::shared_ptr<bitmap_object> make_bitmap(int width, int height, int bits_per_pixel, int row_align);

HBITMAP add_bitmap(std::shared_ptr<bitmap_object> bitmap);
std::shared_ptr<bitmap_object> find_bitmap(HGDIOBJ handle);
HDC add_dc(std::shared_ptr<memory_dc> dc);
std::shared_ptr<memory_dc> find_dc(HDC handle);
HBRUSH add_brush(std::shared_ptr<brush_object> brush);
std::shared_ptr<brush_object> find_brush(HGDIOBJ handle);
HFONT add_font(std::shared_ptr<gdi_font> font);
std::shared_ptr<gdi_font> find_font(HGDIOBJ handle);
// Forgets the object; false when the handle is not one of the table's.
bool remove(HANDLE handle);

// The 1 x 1 monochrome bitmap that a new memory device context holds; never deleted.
HBITMAP stock_bitmap();

}  // namespace winapi::gdi
