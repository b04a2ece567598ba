// GetEnvironmentVariableW over the process's environment. Windows names are case-insensitive
// and POSIX ones are not: an exact match wins, else the first that differs only in case.
#include <unicode/uchar.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/last_error.h"
#include "base/text.h"
#include "processenv.h"
#include "winerror.h"

// Looks a variable up by walking environ, comparing names in UTF-16, and hands the value out
// through the caller's buffer.
extern char** environ;

namespace winapi {
namespace {

bool same_ignoring_case(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (u_toupper(a[i]) != u_toupper(b[i])) return false;
  return true;
}

std::optional<std::u16string> environment_value(std::u16string_view name) {
  // An entry is split at its first '=', so a name holding one could not match a key.
  if (name.empty() || name.find(u'=') != std::u16string_view::npos) return std::nullopt;
  std::optional<std::u16string> folded;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view line(*entry);
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::u16string key = to_utf16(line.substr(0, equals));
    if (key == name) return to_utf16(line.substr(equals + 1));
    // Only the first near match is kept, and the walk goes on because an exact match may still
    // follow.
    if (!folded && same_ignoring_case(key, name)) folded = to_utf16(line.substr(equals + 1));
  }
  return folded;
}

}  // namespace
}  // namespace winapi

DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size) {
  if (!name) return winapi::fail(ERROR_INVALID_PARAMETER, DWORD(0));
  std::optional<std::u16string> value = winapi::environment_value(name);
  if (!value) return winapi::fail(ERROR_ENVVAR_NOT_FOUND, DWORD(0));
  DWORD length = DWORD(value->size());
  // For the value "abc", a size of 3 writes nothing and returns 4, terminator included; a size of
  // 4 copies and returns 3.
  if (!buffer || size <= length) return length + 1;
  value->copy(buffer, length);
  buffer[length] = 0;
  // An empty value returns 0 just as a failure does, so the cleared last error tells them apart.
  winapi::set_last_error(ERROR_SUCCESS);
  return length;
}
