// CreateDCW for the installed printers, the device contexts' table and what they report.
// Logical units are device pixels (of memory device contexts too) with the origin at the printable area's corner, as a
// printer's device context has them.
#include "print/printer_dc.h"

#include <mutex>
#include <unordered_map>

#include "base/last_error.h"
#include "base/text.h"
#include "gdi/gdi_objects.h"
#include "print/printer_dc_state.h"
#include "winerror.h"
#include "wingdi.h"

namespace winapi::print {
namespace {

// Creating a device context builds its state in full and then enters it in a table under a new
// number, which becomes the handle; the other calls find the state through that number. The
// table's lock guards only the map, while each state has its own lock for the job and the open
// page. Lookups hand out shared pointers, so a state found by one thread outlives its removal by
// another. No call here holds both locks at once.
struct dc_table {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<printer_dc>> dcs;
  // Far above the GDI table's numbers, which start at 0x10000.
  uintptr_t next = uintptr_t(0x7F000000);
};

dc_table& dc_list() {
  static dc_table* t = new dc_table;
  return *t;
}

// Pixels * 25.4 / dpi in whole numbers, with half the divisor added to round to the nearest: 4961
// pixels at 600 dpi give (1260094 + 3000) / 6000 = 210. The 64-bit products keep large pixel
// counts from overflowing.
int printer_millimetres(int pixels, int dpi) { return int((int64_t(pixels) * 254 + int64_t(dpi) * 5) / (int64_t(dpi) * 10)); }

}  // namespace

std::shared_ptr<printer_dc> find_printer_dc(HDC hdc) {
  dc_table& t = dc_list();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.dcs.find(reinterpret_cast<uintptr_t>(hdc));
  return it == t.dcs.end() ? nullptr : it->second;
}

bool is_printer_dc(HDC hdc) { return find_printer_dc(hdc) != nullptr; }

bool delete_printer_dc(HDC hdc) {
  std::shared_ptr<printer_dc> dc;
  {
    dc_table& t = dc_list();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.dcs.find(reinterpret_cast<uintptr_t>(hdc));
    if (it == t.dcs.end()) return false;
    // Moved out before the erase, so the state survives it and the table's lock can be let go
    // before the job is dropped, which may touch the file.
    dc = std::move(it->second);
    t.dcs.erase(it);
  }
  // Waits for a call that holds the state's lock. The job is reset here, not left to the
  // destructor, because another thread may still hold the state. The guard is declared after the
  // pointer, so it unlocks before the state can be freed.
  std::lock_guard<std::mutex> guard(dc->lock);
  dc->job.reset();
  return true;
}

bool printer_caps(HDC hdc, int index, int& value) {
  std::shared_ptr<printer_dc> dc = find_printer_dc(hdc);
  if (!dc) return false;
  // Read without the state's lock: the set-up is complete before the handle enters the table.
  const page_setup& s = dc->setup;
  switch (index) {
    case LOGPIXELSX: value = s.dpi_x; break;
    case LOGPIXELSY: value = s.dpi_y; break;
    case HORZRES: value = s.printable_width(); break;
    case VERTRES: value = s.printable_height(); break;
    case HORZSIZE: value = printer_millimetres(s.printable_width(), s.dpi_x); break;
    case VERTSIZE: value = printer_millimetres(s.printable_height(), s.dpi_y); break;
    case PHYSICALWIDTH: value = s.physical_width(); break;
    case PHYSICALHEIGHT: value = s.physical_height(); break;
    case PHYSICALOFFSETX: value = s.offset_x; break;
    case PHYSICALOFFSETY: value = s.offset_y; break;
    case BITSPIXEL: value = 24; break;
    case COLORRES: value = 24; break;
    // An index not listed still counts as answered, with 0; false is kept for handles that are not
    // a printer's.
    default: value = 0; break;
  }
  return true;
}

bool page_of(HDC hdc, page_target& out) {
  std::shared_ptr<printer_dc> dc = find_printer_dc(hdc);
  if (!dc) return false;
  std::lock_guard<std::mutex> guard(dc->lock);
  if (!dc->job || !dc->in_page) return false;
  const page_setup& s = dc->setup;
  // The reference is taken under the lock, so a job ended right afterwards cannot free the surface
  // while the caller draws on it.
  out.surface = cairo_surface_reference(dc->job->surface());
  out.origin = {s.offset_x, s.offset_y};
  // Right and bottom are one past the last pixel: an offset of 100 and a width of 4760 span 100 to
  // 4860.
  out.visible = {s.offset_x, s.offset_y, s.offset_x + s.printable_width(), s.offset_y + s.printable_height()};
  return true;
}

}  // namespace winapi::print

using namespace winapi::print;

HDC CreateDCW(LPCWSTR, LPCWSTR device, LPCWSTR, const DEVMODEW* mode) {
  if (!device) return winapi::fail(ERROR_INVALID_PARAMETER, HDC(nullptr));
  std::optional<printer> p = find_printer(std::u16string_view(device, winapi::wide_length(device)));
  if (!p) return winapi::fail(ERROR_INVALID_PRINTER_NAME, HDC(nullptr));
  auto dc = std::make_shared<printer_dc>();
  dc->setup = setup_of(*p);
  // The device mode changes this context's copy of the set-up, not the printer, and a refusal here
  // leaves nothing in the table.
  if (mode && !apply_devmode(mode, devmode_size(mode), dc->setup)) return winapi::fail(ERROR_INVALID_PARAMETER, HDC(nullptr));
  dc_table& t = dc_list();
  std::lock_guard<std::mutex> guard(t.lock);
  uintptr_t id = t.next;
  t.next += 8;
  t.dcs.emplace(id, std::move(dc));
  return reinterpret_cast<HDC>(id);
}

int SetMapMode(HDC hdc, int mode) {
  if (mode != MM_TEXT) return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  if (!is_printer_dc(hdc) && !winapi::gdi::find_dc(hdc)) return winapi::fail(ERROR_INVALID_HANDLE, 0);
  return MM_TEXT;
}
