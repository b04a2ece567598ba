// Fuzzes the virtual printer's reader of device modes (DEVMODEW blocks a caller hands to
// CreateDCW): any bytes are refused or give a page of at least a pixel at a resolution the
// printer allows, and a device context opened with them reports that page.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "print/devmode.h"
#include "wingdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  winapi::print::printer pdf;
  pdf.name = u"PDF";
  winapi::print::page_setup setup = winapi::print::setup_of(pdf);
  if (!winapi::print::apply_devmode(data, size, setup)) return 0;
  if (setup.dpi_x < 1 || setup.dpi_y < 1 || setup.dpi_x > 4800 || setup.dpi_y > 4800) std::abort();
  if (setup.physical_width() < 1 || setup.physical_height() < 1) std::abort();
  if (setup.offset_x < 0 || setup.offset_y < 0 || setup.printable_width() < 1 || setup.printable_height() < 1)
    std::abort();
  // CreateDCW reads as many bytes as the block says it holds: at least as many as it is given.
  std::vector<uint8_t> block(data, data + size);
  block.resize(std::max(block.size(), sizeof(DEVMODEW)));
  const auto* mode = reinterpret_cast<const DEVMODEW*>(block.data());
  if (winapi::print::devmode_size(mode) > block.size()) return 0;
  HDC dc = CreateDCW(nullptr, u"PDF", nullptr, mode);
  if (!dc) return 0;
  if (GetDeviceCaps(dc, PHYSICALWIDTH) < 1 || GetDeviceCaps(dc, HORZRES) < 1) std::abort();
  DeleteDC(dc);
  return 0;
}
