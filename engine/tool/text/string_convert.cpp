// Decoding UTF-8 into wide strings, converting through the system ANSI code page, and trimming
// white space.
#include "tool/text/string_convert.h"

#include <winbase.h>
#include <winnls.h>

#include "tool/containers/array.h"
#include "tool/unicode/uchar_class.h"
#include "tool/unicode/utf8.h"

namespace tool {

template <>
ustring ustring::construct_utf8(bytes utf8) {
  // Decoded in place into room for the worst case; much unused room is given back.
  ustring s;
  if (!utf8.length || !s.set_length(utf8_decode_room(utf8), false)) return s;
  bool clean;
  size_t n = size_t(utf8_decode_into(utf8, s.head(), true, false, clean) - s.c_str());
  if (n < utf8.length / 4 * 3) return ustring(s.to_slice().sub(0, n));
  s.set_length(n);
  return s;
}

template <>
string string::construct_from_wide(wchars wide) {
  string s;
  wide_to_ansi(s, wide);
  return s;
}

void ansi_to_wide(ustring& target, bytes text) {
  int n = text.length ? MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(text.start), int(text.length),
                                            nullptr, 0)
                      : 0;
  if (n <= 0) {
    target.clear();
    return;
  }
  target.set_length(size_t(n), false);
  MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(text.start), int(text.length), target.head(), n);
}

void ansi_to_wide(ustring& target, const string& text) {
  ansi_to_wide(target, bytes(reinterpret_cast<const uint8_t*>(text.c_str()), text.length()));
}

void ansi_to_wide(ustring& target, const char* text) {
  chars s(text);
  ansi_to_wide(target, bytes(reinterpret_cast<const uint8_t*>(s.start), s.length));
}

void wide_to_ansi(string& target, wchars text) {
  // Every ANSI code page keeps ASCII as it is, so ASCII text is copied unit by unit.
  size_t ascii = 0;
  while (ascii < text.length && text.start[ascii] < 0x80) ++ascii;
  if (ascii == text.length) {
    target.set_length(text.length, false);
    for (size_t i = 0; i < ascii; ++i) target.head()[i] = char(text.start[i]);
    return;
  }
  int n = text.length ? WideCharToMultiByte(CP_ACP, 0, text.start, int(text.length), nullptr, 0, nullptr, nullptr) : 0;
  if (n <= 0) {
    target.clear();
    return;
  }
  target.set_length(size_t(n), false);
  WideCharToMultiByte(CP_ACP, 0, text.start, int(text.length), target.head(), n, nullptr, nullptr);
}

template <class C, class Test>
static slice<C> trim_slice(slice<C> s, Test space) {
  while (s.length && space(s.start[0])) s.prune(1);
  while (s.length && space(s.start[s.length - 1])) --s.length;
  return s;
}

wchars trim(wchars text) {
  return trim_slice(text, [](char16_t c) { return is_space(c); });
}
// Narrow text may be UTF-8: only ASCII white space counts.
chars trim(chars text) {
  return trim_slice(text, [](char c) { return c > 0 && is_space(char32_t(c)); });
}

bool is_on(const char* text) { return text && lstrcmpiA(text, "on") == 0; }

}  // namespace tool
