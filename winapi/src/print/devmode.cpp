// Writing and reading DEVMODEW blocks. A field is read only when dmFields names it and it
// lies within dmSize, so older, shorter blocks read as they were meant.
#include "print/devmode.h"

#include <algorithm>
#include <cstring>

namespace winapi::print {
namespace {

constexpr int max_dpi = 4800;

struct paper {
  short code;
  int width, length;
};
constexpr paper papers[] = {{DMPAPER_LETTER, 2159, 2794}, {DMPAPER_A3, 2970, 4200}, {DMPAPER_A4, 2100, 2970}, {DMPAPER_A5, 1480, 2100}};

// There are 254 tenths of a millimetre to the inch, and adding 127, half of that, rounds to the
// nearest pixel: 2100 at 600 dpi gives 1260127 / 254 = 4961.
int pixels_of(int tenths_mm, int dpi) { return int((int64_t(tenths_mm) * dpi + 127) / 254); }

template <class T>
bool read_field(const BYTE* block, size_t dm_size, size_t offset, DWORD fields, DWORD bit, T& out) {
  // The whole field must end within dm_size, which apply_devmode has already checked against the
  // real block; on false, out keeps its value.
  if (!(fields & bit) || offset + sizeof(T) > dm_size) return false;
  std::memcpy(&out, block + offset, sizeof(T));
  return true;
}

// The device mode's values where it sets them; sizes must be positive and resolutions at
// most max_dpi (negative print qualities name draft levels and leave the resolution).
bool read_settings(const BYTE* block, size_t dm_size, page_setup& s) {
  // Read without a bounds check, because apply_devmode refuses blocks that end before dmFields
  // does.
  DWORD fields = 0;
  std::memcpy(&fields, block + offsetof(DEVMODEW, dmFields), sizeof(fields));
  short orientation = 0, code = 0, length = 0, width = 0, quality = 0, y_resolution = 0;
  if (read_field(block, dm_size, offsetof(DEVMODEW, dmOrientation), fields, DM_ORIENTATION, orientation)) {
    if (orientation != DMORIENT_PORTRAIT && orientation != DMORIENT_LANDSCAPE) return false;
    s.landscape = orientation == DMORIENT_LANDSCAPE;
  }
  // A code missing from the table is no failure: the paper stays as it was. This runs before the
  // length and width, so explicit measures win over the named paper and reset its code to 0.
  if (read_field(block, dm_size, offsetof(DEVMODEW, dmPaperSize), fields, DM_PAPERSIZE, code)) {
    for (const paper& p : papers)
      if (p.code == code) s.paper_code = code, s.paper_width = p.width, s.paper_length = p.length;
  }
  if (read_field(block, dm_size, offsetof(DEVMODEW, dmPaperLength), fields, DM_PAPERLENGTH, length)) {
    if (length <= 0) return false;
    s.paper_length = length, s.paper_code = 0;
  }
  if (read_field(block, dm_size, offsetof(DEVMODEW, dmPaperWidth), fields, DM_PAPERWIDTH, width)) {
    if (width <= 0) return false;
    s.paper_width = width, s.paper_code = 0;
  }
  // Sets both axes, so it must come before dmYResolution, which then replaces the vertical one
  // alone: quality 600 with y 1200 gives 600 by 1200.
  if (read_field(block, dm_size, offsetof(DEVMODEW, dmPrintQuality), fields, DM_PRINTQUALITY, quality) && quality > 0) {
    if (quality > max_dpi) return false;
    s.dpi_x = s.dpi_y = quality;
  }
  if (read_field(block, dm_size, offsetof(DEVMODEW, dmYResolution), fields, DM_YRESOLUTION, y_resolution)) {
    if (y_resolution <= 0 || y_resolution > max_dpi) return false;
    s.dpi_y = y_resolution;
  }
  return true;
}

// Offsets kept in inches when the resolution changes, and dropped when they leave no page.
void rescale_offsets(page_setup& s, const page_setup& before) {
  // An offset of 100 at 600 dpi becomes 50 at 300 dpi. The divisor is at least 1 because a default
  // page_setup has a resolution of 0.
  s.offset_x = int(int64_t(before.offset_x) * s.dpi_x / std::max(before.dpi_x, 1));
  s.offset_y = int(int64_t(before.offset_y) * s.dpi_y / std::max(before.dpi_y, 1));
  if (s.printable_width() <= 0) s.offset_x = 0;
  if (s.printable_height() <= 0) s.offset_y = 0;
}

}  // namespace

// Landscape swaps the paper's sides but not the resolutions: A4 at 600 dpi is then 7016 pixels
// wide.
int page_setup::physical_width() const { return pixels_of(landscape ? paper_length : paper_width, dpi_x); }
int page_setup::physical_height() const { return pixels_of(landscape ? paper_width : paper_length, dpi_y); }

page_setup setup_of(const printer& p) {
  page_setup s;
  s.dpi_x = p.dpi_x, s.dpi_y = p.dpi_y;
  s.paper_width = p.paper_width, s.paper_length = p.paper_length, s.paper_code = p.paper_code;
  s.offset_x = p.offset_x, s.offset_y = p.offset_y;
  return s;
}

std::vector<BYTE> devmode_of(const printer& p) {
  DEVMODEW mode{};
  std::u16string device = p.device_name();
  std::copy(device.begin(), device.end(), mode.dmDeviceName);
  mode.dmSpecVersion = 0x0401;
  mode.dmSize = sizeof(DEVMODEW);
  mode.dmFields = DM_ORIENTATION | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_PRINTQUALITY | DM_YRESOLUTION;
  // The length and width are always announced, so a paper without a code is still fully described.
  if (p.paper_code) mode.dmFields |= DM_PAPERSIZE;
  mode.dmOrientation = DMORIENT_PORTRAIT;
  mode.dmPaperSize = p.paper_code;
  mode.dmPaperLength = short(p.paper_length);
  mode.dmPaperWidth = short(p.paper_width);
  mode.dmPrintQuality = short(p.dpi_x);
  mode.dmYResolution = short(p.dpi_y);
  mode.dmCopies = 1;
  std::vector<BYTE> bytes(sizeof(mode));
  std::memcpy(bytes.data(), &mode, sizeof(mode));
  return bytes;
}

size_t devmode_size(const DEVMODEW* mode) { return mode ? size_t(mode->dmSize) + mode->dmDriverExtra : 0; }

bool apply_devmode(const void* block, size_t size, page_setup& setup) {
  const auto* bytes = static_cast<const BYTE*>(block);
  // dmSize and dmDriverExtra lie before dmFields, so this minimum covers all three reads.
  constexpr size_t header = offsetof(DEVMODEW, dmFields) + sizeof(DWORD);
  if (!bytes || size < header) return false;
  WORD dm_size = 0, extra = 0;
  std::memcpy(&dm_size, bytes + offsetof(DEVMODEW, dmSize), sizeof(dm_size));
  std::memcpy(&extra, bytes + offsetof(DEVMODEW, dmDriverExtra), sizeof(extra));
  if (dm_size < header || size_t(dm_size) + extra > size) return false;
  // Work on a copy, so a block refused halfway through its fields leaves the caller's setup
  // untouched.
  page_setup s = setup;
  // A tiny paper can round to nothing: width 1 at 100 dpi gives 227 / 254 = 0 and is refused.
  if (!read_settings(bytes, dm_size, s) || s.physical_width() < 1 || s.physical_height() < 1) return false;
  // Needs the old resolutions, so it must run before setup is overwritten.
  rescale_offsets(s, setup);
  setup = s;
  return true;
}

}  // namespace winapi::print
