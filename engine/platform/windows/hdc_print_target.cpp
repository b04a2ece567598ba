// Each page's surface starts at the paper's corner (the device context's origin is the
// printable area's), with its clip on the printable area, and is released before the page
// ends so that everything drawn reaches the page.
#include "platform/windows/hdc_print_target.h"

#include <windows.h>

#include <cstddef>

#include "platform/windows/gdi/graphics.h"

namespace mswin {
namespace {

// The job's pages: false when a page cannot start, be drawn on or end.
bool print_pages(HDC dc, const gool::print_target::page_callback& paint_page) {
  int offset_x = GetDeviceCaps(dc, PHYSICALOFFSETX), offset_y = GetDeviceCaps(dc, PHYSICALOFFSETY);
  gool::rect printable{offset_x, offset_y, offset_x + GetDeviceCaps(dc, HORZRES), offset_y + GetDeviceCaps(dc, VERTRES)};
  SetMapMode(dc, MM_TEXT);
  for (int page = 1;; ++page) {
    if (StartPage(dc) <= 0) return false;
    bool more = false;
    {
      tool::handle<gdi::graphics> surface = gdi::graphics::create_for_dc(dc);
      if (!surface) return false;
      surface->translate({float(-offset_x), float(-offset_y)});
      surface->clip_box = printable;
      more = paint_page(surface.ptr(), page);
    }
    if (EndPage(dc) <= 0) return false;
    if (!more) return true;
  }
}

// The target's device mode, null when it has none; false when its bytes are fewer than it says
// it holds, which CreateDCW would read past.
bool device_mode_of(const tool::array<uint8_t>& bytes, const DEVMODEW*& out) {
  out = nullptr;
  if (bytes.is_empty()) return true;
  if (bytes.size() < offsetof(DEVMODEW, dmFields)) return false;
  out = reinterpret_cast<const DEVMODEW*>(bytes.data());
  return size_t(out->dmSize) + out->dmDriverExtra <= bytes.size();
}

}  // namespace

bool hdc_print_target::print(tool::wchars document_name, page_callback paint_page) {
  // A target never set up has no page to divide by.
  if (resolution.width <= 0 || resolution.height <= 0 || physical_size.width <= 0 || physical_size.height <= 0)
    return false;
  const DEVMODEW* mode = nullptr;
  if (!device_mode_of(device_mode, mode)) return false;
  tool::ustring title(document_name);
  HDC dc = CreateDCW(nullptr, printer_name.c_str(), nullptr, mode);
  if (!dc) return false;
  DOCINFOW info{sizeof(DOCINFOW), title.c_str(), nullptr, nullptr, 0};
  bool printed = StartDocW(dc, &info) > 0;
  if (printed && !print_pages(dc, paint_page)) {
    AbortDoc(dc);
    printed = false;
  }
  printed = printed && EndDoc(dc) > 0;
  DeleteDC(dc);
  return printed;
}

}  // namespace mswin
