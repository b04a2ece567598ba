// Memory device contexts: CreateCompatibleDC, SelectObject and DeleteDC. A bitmap is selected
// into one context at a time; a new context holds the stock 1 x 1 monochrome bitmap.
#include "base/last_error.h"
#include "gdi/gdi_objects.h"
#include "gdi/screen.h"
#include "print/printer_dc.h"
#include "winerror.h"
#include "wingdi.h"

using namespace winapi::gdi;

HDC CreateCompatibleDC(HDC hdc) {
  if (hdc && hdc != winapi::screen_dc() && !find_dc(hdc)) return winapi::fail(ERROR_INVALID_HANDLE, HDC(nullptr));
  auto dc = std::make_shared<memory_dc>();
  dc->selected = stock_bitmap();
  return add_dc(std::move(dc));
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  auto dc = find_dc(hdc);
  auto b = find_bitmap(object);
  if (!dc || !b) return winapi::fail(ERROR_INVALID_HANDLE, HGDIOBJ(nullptr));
  bool stock = object == stock_bitmap();
  if (!stock && b->selected_in && b->selected_in != hdc) return winapi::fail(ERROR_INVALID_PARAMETER, HGDIOBJ(nullptr));
  HGDIOBJ previous = dc->selected;
  if (auto old = find_bitmap(previous)) old->selected_in = nullptr;
  if (!stock) b->selected_in = hdc;
  dc->selected = object;
  return previous;
}

BOOL DeleteDC(HDC hdc) {
  if (winapi::print::delete_printer_dc(hdc)) return TRUE;
  auto dc = find_dc(hdc);
  if (!dc) return winapi::fail(ERROR_INVALID_HANDLE, FALSE);
  if (auto b = find_bitmap(dc->selected)) b->selected_in = nullptr;
  remove(hdc);
  return TRUE;
}
