// LoadCursorFromFileA: the file is read whole (cursor files are small; larger files are not
// cursors) and parsed by the cursor file reader at the system cursor size.
#include <cstdio>
#include <vector>

#include "base/last_error.h"
#include "base/path.h"
#include "base/text.h"
#include "cursors/icon_handles.h"
#include "winerror.h"
#include "winuser.h"

namespace winapi {
namespace {

constexpr long max_cursor_file = 16 << 20;

bool read_whole_file(const std::string& posix, std::vector<uint8_t>& bytes) {
  FILE* f = fopen(posix.c_str(), "rb");
  if (!f) return fail(error_from_errno(errno), false);
  bool ok = fseek(f, 0, SEEK_END) == 0;
  long size = ok ? ftell(f) : -1;
  ok = size >= 0 && size <= max_cursor_file && fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(size_t(size));
    ok = fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  fclose(f);
  return ok || fail(ERROR_BAD_FORMAT, false);
}

}  // namespace
}  // namespace winapi

HCURSOR LoadCursorFromFileA(LPCSTR path) {
  if (!path) return winapi::fail(ERROR_INVALID_PARAMETER, HCURSOR(nullptr));
  std::string posix;
  std::vector<uint8_t> bytes;
  if (!winapi::to_posix_path(winapi::to_utf16(path), posix) || !winapi::read_whole_file(posix, bytes))
    return nullptr;
  auto icon = std::make_shared<winapi::icon_object>();
  if (!winapi::read_cursor_file(bytes.data(), bytes.size(), GetSystemMetrics(SM_CXCURSOR), icon->animation))
    return winapi::fail(ERROR_BAD_FORMAT, HCURSOR(nullptr));
  return winapi::add_icon(std::move(icon));
}
