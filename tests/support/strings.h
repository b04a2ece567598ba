// The engine's strings and slices as standard strings, so that expectations compare and print
// them readably, and standard strings and byte vectors as the engine's byte slices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tool/text/string.h"
#include "tool/text/text_ops.h"

namespace test_support {

inline std::string str(tool::chars s) { return std::string(s.start, s.length); }
inline std::string str(tool::bytes b) { return std::string(reinterpret_cast<const char*>(b.start), b.length); }
inline std::u16string str(const tool::ustring& s) { return std::u16string(s.c_str(), s.length()); }

// Wide text as UTF-8, so that expectations are written as plain literals; narrow text is
// UTF-8 already.
inline std::string utf8(tool::chars s) { return str(s); }
inline std::string utf8(tool::wchars s) {
  tool::string t = tool::to_utf8_bom(s, false);
  return std::string(t.c_str(), t.length());
}
inline std::string utf8(const tool::ustring& s) { return utf8(s.to_slice()); }
// Wide text meant to be ASCII: ASCII units as they are, every other unit as '?'.
inline std::string ascii(tool::wchars s) {
  std::string out;
  out.reserve(s.length);
  for (char16_t c : s) out += c < 0x80 ? char(c) : '?';
  return out;
}
inline std::string ascii(const tool::ustring& s) { return ascii(s.to_slice()); }
inline std::string ascii(const char16_t* s) { return ascii(tool::wchars(s)); }

inline tool::bytes as_bytes(const std::string& s) {
  return tool::bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}
inline tool::bytes as_bytes(const std::vector<uint8_t>& b) { return tool::bytes(b.data(), b.size()); }

// Wide text with ASCII as it is and every other UTF-16 unit as "\u" and its decimal value, so
// that surrogates and replacement characters show unit by unit.
inline std::string escaped_units(tool::wchars s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) out += char(c);
    else out += "\\u" + std::to_string(unsigned(c));
  }
  return out;
}

// UTF-8 text as a double-quoted literal that JSON and scripts both read back as the text.
inline std::string quoted_literal(const std::string& s) {
  static const char hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace test_support
