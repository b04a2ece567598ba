// The URL's rest goes to UTF-8, loses its percent escapes and comes back to UTF-16 before the
// system makes it a full path.
#include "tool/file_url.h"

#include <fileapi.h>
#include <libloaderapi.h>

#include "tool/array.h"
#include "tool/text_ops.h"
#include "tool/unicode/utf8.h"

namespace tool {

namespace {

// Turns file and home URLs into full Windows paths. file_path_of strips the scheme, decodes the
// rest and, for home URLs, puts the executable's folder in front before full_path resolves it.
const wchars file_scheme(u"file://");
const wchars home_scheme(u"home://");

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

ustring percent_decoded(wchars text) {
  string utf8 = to_utf8_bom(text, false);
  array<uint8_t> raw;
  for (size_t i = 0; i < utf8.length(); ++i) {
    // Both hex digits must be present, otherwise the "%" is kept as a plain character. "%20" gives
    // 2 * 16 + 0 = 32.
    int hi = i + 2 < utf8.length() && utf8[i] == '%' ? hex_value(utf8[i + 1]) : -1;
    int lo = hi >= 0 ? hex_value(utf8[i + 2]) : -1;
    if (lo >= 0) {
      raw.push(uint8_t(hi * 16 + lo));
      i += 2;
    } else {
      raw.push(uint8_t(utf8[i]));
    }
  }
  array<char16_t> wide;
  // Decoding waits for all the bytes because one character may span several escapes, as in
  // "%C3%A9".
  utf8_decode_append(raw, wide);
  return ustring(wide.to_slice());
}

ustring full_path(const ustring& path) {
  // The sizing call counts the terminator and the second call does not, so success means written <
  // needed; on failure the path is returned unchanged.
  DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  ustring full;
  full.set_length(needed, false);
  DWORD written = GetFullPathNameW(path.c_str(), needed, full.head(), nullptr);
  if (written == 0 || written >= needed) return path;
  full.set_length(written);
  return full;
}

ustring executable_folder() {
  char16_t buffer[4096];
  DWORD n = GetModuleFileNameW(nullptr, buffer, 4096);
  // A result that fills the buffer means a truncated name, so it is dropped.
  if (n == 0 || n >= 4096) return ustring();
  wchars name(buffer, n);
  int64_t slash = name.last_index_of(u'/');
  int64_t backslash = name.last_index_of(u'\\');
  int64_t cut = slash > backslash ? slash : backslash;
  return ustring(name.head(size_t(cut + 1)));
}

}  // namespace

ustring file_path_of(wchars text) {
  if (text.starts_with(file_scheme)) return full_path(percent_decoded(text.sub(file_scheme.length)));
  if (text.starts_with(home_scheme)) return full_path(executable_folder() + percent_decoded(text.sub(home_scheme.length)).to_slice());
  return ustring(text);
}

}  // namespace tool
