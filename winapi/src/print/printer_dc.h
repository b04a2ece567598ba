// Printer device contexts of the virtual printer, in a handle table of their own beside the
// GDI objects' (their numbers never meet): what GDI and GDI+ ask of them.
#pragma once

#include <cairo.h>

#include "windef.h"

namespace winapi::print {

// GetDeviceCaps of a printer device context; false when the handle is not one.
bool printer_caps(HDC hdc, int index, int& value);
// DeleteDC of a printer device context, dropping an unfinished job; false when it is not one.
bool delete_printer_dc(HDC hdc);
bool is_printer_dc(HDC hdc);

// The page a GDI+ graphics over a printer device context draws on: the job's surface (a
// reference for the caller), the device context's origin (the printable area's corner) and
// the pixels it reaches (the printable area). False when no page is open.
struct page_target {
  cairo_surface_t* surface = nullptr;
  POINT origin{0, 0};
  RECT visible{};
};
bool page_of(HDC hdc, page_target& out);

}  // namespace winapi::print
