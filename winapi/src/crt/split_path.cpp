// _wsplitpath_s: drive ("X:"), folder (up to the last separator), file name and extension (from
// the last '.' of the last component). A too small buffer empties every output and answers
// ERANGE; a missing path or an inconsistent buffer/size pair answers EINVAL.
#include <cerrno>
#include <string_view>

#include "base/path.h"
#include "crtpath.h"

namespace {

struct part {
  WCHAR* buffer;
  size_t size;
  std::u16string_view text;
};

bool consistent(const part& p) { return (p.buffer == nullptr) == (p.size == 0); }

void clear(part& p) {
  if (p.buffer) p.buffer[0] = 0;
}

void store_part(part& p) {
  if (!p.buffer) return;
  p.text.copy(p.buffer, p.text.size());
  p.buffer[p.text.size()] = 0;
}

}  // namespace

errno_t _wsplitpath_s(const WCHAR* path, WCHAR* drive, size_t drive_size, WCHAR* dir,
                      size_t dir_size, WCHAR* file_name, size_t file_name_size, WCHAR* ext,
                      size_t ext_size) {
  part parts[] = {{drive, drive_size, {}}, {dir, dir_size, {}}, {file_name, file_name_size, {}},
                  {ext, ext_size, {}}};
  bool valid = path != nullptr;
  for (part& p : parts) valid = valid && consistent(p);
  if (!valid) {
    for (part& p : parts) clear(p);
    errno = EINVAL;
    return EINVAL;
  }
  std::u16string_view rest(path);
  if (winapi::starts_with_drive(rest)) {
    parts[0].text = rest.substr(0, 2);
    rest.remove_prefix(2);
  }
  size_t last_separator = rest.find_last_of(u"/\\");
  size_t name_start = last_separator == std::u16string_view::npos ? 0 : last_separator + 1;
  parts[1].text = rest.substr(0, name_start);
  std::u16string_view name = rest.substr(name_start);
  size_t dot = name.rfind(u'.');
  parts[2].text = name.substr(0, dot);
  if (dot != std::u16string_view::npos) parts[3].text = name.substr(dot);
  for (part& p : parts) {
    if (p.buffer && p.text.size() >= p.size) {
      for (part& q : parts) clear(q);
      errno = ERANGE;
      return ERANGE;
    }
  }
  for (part& p : parts) store_part(p);
  return 0;
}
