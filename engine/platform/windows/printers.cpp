// The Windows application's printers: the spooler's list, the choice of a printer by name, by
// the print set-up dialog or as the default, and the device-context print target it fills.
#include <commdlg.h>
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "html/view/view.h"
#include "platform/windows/application.h"
#include "platform/windows/hdc_print_target.h"
#include "platform/windows/system_functions.h"

namespace mswin {
namespace {

tool::ustring text_of(LPCWSTR s) { return s ? tool::ustring(s) : tool::ustring(); }

tool::array<uint8_t> bytes_of(const void* p, size_t size) {
  const auto* b = static_cast<const uint8_t*>(p);
  return tool::array<uint8_t>(tool::slice<uint8_t>(b, size));
}

gool::printer_info record_of(const PRINTER_INFO_2W& p) {
  gool::printer_info r;
  r.name = text_of(p.pPrinterName);
  if (p.Attributes & PRINTER_ATTRIBUTE_SHARED) r.share_name = text_of(p.pShareName);
  r.comment = text_of(p.pComment);
  r.location = text_of(p.pLocation);
  if (p.pDevMode) {
    const DEVMODEW& mode = *p.pDevMode;
    const char16_t* end = std::find(mode.dmDeviceName, mode.dmDeviceName + CCHDEVICENAME - 1, u'\0');
    r.id = tool::ustring(mode.dmDeviceName, size_t(end - mode.dmDeviceName));
    r.device_mode = bytes_of(p.pDevMode, size_t(mode.dmSize) + mode.dmDriverExtra);
  }
  return r;
}

tool::ustring default_printer_name() {
  auto& query = system_functions::get_default_printer();
  WCHAR name[1024] = {};
  DWORD size = 1024;
  if (!query.bind() || !query(name, &size)) return tool::ustring();
  return tool::ustring(name);
}

// The target's page metrics, read from the printer's device context.
void fill_page_metrics(gool::print_target& t, HDC dc) {
  const auto* mode = reinterpret_cast<const DEVMODEW*>(t.device_mode.data());
  t.paper_size = {mode->dmPaperWidth, mode->dmPaperLength};
  t.resolution = {GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY)};
  t.physical_size = {GetDeviceCaps(dc, PHYSICALWIDTH), GetDeviceCaps(dc, PHYSICALHEIGHT)};
  int x = GetDeviceCaps(dc, PHYSICALOFFSETX), y = GetDeviceCaps(dc, PHYSICALOFFSETY);
  t.page_rect = {-x, -y, t.physical_size.width - x, t.physical_size.height - y};
}

// The printer of the list whose name or id is the name; its device context opened.
HDC open_named(application& app, tool::wchars name, gool::print_target& t) {
  tool::array<gool::printer_info> printers;
  app.get_printers(printers);
  for (const gool::printer_info& p : printers) {
    if (p.name != name && p.id != name) continue;
    t.printer_name = p.name;
    t.device_mode = p.device_mode;
    return CreateDCW(nullptr, p.name.c_str(), nullptr,
                     p.device_mode.is_empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(p.device_mode.data()));
  }
  return nullptr;
}

// The print set-up dialog owned by the parent's window, or the default printer without one;
// the dialog's blocks are freed whatever it answered.
HDC open_chosen(html::view* parent, gool::print_target& t) {
  PRINTDLGW pd{};
  pd.lStructSize = sizeof(pd);
  pd.hwndOwner = parent ? parent->get_hwnd() : nullptr;
  pd.nFromPage = pd.nToPage = pd.nMinPage = pd.nMaxPage = 1;
  pd.Flags = parent ? PD_PRINTSETUP | PD_RETURNIC : PD_RETURNDEFAULT | PD_RETURNIC;
  if (!PrintDlgW(&pd)) {
    CommDlgExtendedError();
    return nullptr;
  }
  if (const void* mode = pd.hDevMode ? GlobalLock(pd.hDevMode) : nullptr) {
    t.device_mode = bytes_of(mode, GlobalSize(pd.hDevMode));
    GlobalUnlock(pd.hDevMode);
  }
  if (const auto* names = pd.hDevNames ? static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames)) : nullptr) {
    t.printer_name = tool::ustring(reinterpret_cast<const char16_t*>(names) + names->wDeviceOffset);
    GlobalUnlock(pd.hDevNames);
  }
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);
  return pd.hDC;
}

}  // namespace

void application::get_printers(tool::array<gool::printer_info>& out) {
  out.clear();
  auto& enumerate = system_functions::enum_printers();
  if (!enumerate.bind()) return;
  tool::ustring default_name = default_printer_name();
  DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, needed = 0, count = 0;
  enumerate(flags, nullptr, 2, nullptr, 0, &needed, &count);
  if (needed == 0) return;
  std::vector<BYTE> block(needed);
  if (!enumerate(flags, nullptr, 2, block.data(), needed, &needed, &count)) return;
  const auto* records = reinterpret_cast<const PRINTER_INFO_2W*>(block.data());
  for (DWORD i = 0; i < count; ++i) {
    gool::printer_info r = record_of(records[i]);
    r.is_default = r.name == default_name ? 1 : 0;
    if (r.is_default) out.insert(0, r);
    else out.push(r);
  }
}

tool::handle<gool::print_target> application::create_print_target() { return new hdc_print_target; }

tool::handle<gool::print_target> application::print_setup_dialog(html::view* parent, tool::wchars printer_name) {
  tool::handle<gool::print_target> t = create_print_target();
  HDC dc = printer_name.length ? open_named(*this, printer_name, *t) : open_chosen(parent, *t);
  if (!dc) return nullptr;
  bool has_mode = t->device_mode.size() >= offsetof(DEVMODEW, dmPaperWidth) + sizeof(short);
  if (has_mode) fill_page_metrics(*t, dc);
  DeleteDC(dc);
  return has_mode ? t : nullptr;
}

}  // namespace mswin
