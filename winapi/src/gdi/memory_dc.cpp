// Memory device contexts: CreateCompatibleDC, SelectObject and DeleteDC. A bitmap is selected
// into one context at a time; a new context holds the stock 1 x 1 monochrome bitmap and the
// stock font. A font may be selected into any number of contexts.
#include "base/last_error.h"
#include "gdi/font_objects.h"
#include "gdi/screen.h"
#include "print/printer_dc.h"
#include "winerror.h"
#include "wingdi.h"

using namespace winapi::gdi;

HDC CreateCompatibleDC(HDC hdc) {
  if (hdc && hdc != winapi::screen_dc() && !find_dc(hdc)) return winapi::fail(ERROR_INVALID_HANDLE, HDC(nullptr));
  auto dc = std::make_shared<memory_dc>();
  dc->selected = stock_bitmap();
  dc->font_handle = stock_font();
  return add_dc(std::move(dc));
}

namespace {

HGDIOBJ select_font(memory_dc& dc, HGDIOBJ handle, std::shared_ptr<gdi_font> font) {
  HGDIOBJ previous = dc.font_handle ? dc.font_handle : stock_font();
  dc.font_handle = handle;
  dc.font = std::move(font);
  return previous;
}

}  // namespace

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  auto dc = find_dc(hdc);
  if (auto font = find_font(object)) {
    if (!dc) return winapi::fail(ERROR_INVALID_HANDLE, HGDIOBJ(nullptr));
    return select_font(*dc, object, std::move(font));
  }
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
