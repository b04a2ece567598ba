// The script string's characters are read in place (Latin-1 or UTF-16, as the engine keeps
// them) and encoded straight into the buffer; only a URL makes a wide copy, for the URL
// conversion.
#include "xdomjs/uv/xuv-fs/path_argument.h"

#include <uv.h>

#include <cstring>

#include "tool/text/string.h"
#include "tool/unicode/utf8.h"
#include "tool/url/url.h"
#include "xdomjs/uv/sys_errors.h"

namespace qjs {
namespace {

constexpr size_t url_scheme_length = 7;  // "file://", "home://"

template <class Unit>
bool has_url_scheme(const Unit* units, uint32_t length) {
  if (length < url_scheme_length) return false;
  for (const char* scheme : {"file://", "home://"}) {
    size_t i = 0;
    while (i < url_scheme_length && units[i] == Unit(uint8_t(scheme[i]))) ++i;
    if (i == url_scheme_length) return true;
  }
  return false;
}

class utf8_writer {
public:
  explicit utf8_writer(path_buffer& path) : out_(path.text) {}
  // Checked text (no zero, surrogates paired) into the buffer: 0, or UV_ENAMETOOLONG.
  template <class Unit>
  int write(const Unit* units, size_t length) {
    for (size_t i = 0; i < length; ++i) {
      uint32_t c = units[i];
      if (c >= 0xD800 && c <= 0xDFFF) c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(units[++i]) - 0xDC00);
      if (!put(c)) return UV_ENAMETOOLONG;
    }
    out_[used_] = 0;
    return 0;
  }

private:
  bool put(uint32_t c) {
    uint8_t bytes[4];
    size_t n = tool::utf8_encode(c, bytes);
    if (used_ + n >= path_buffer::size) return false;
    std::memcpy(out_ + used_, bytes, n);
    used_ += n;
    return true;
  }

  char* out_;
  size_t used_ = 0;
};

// A zero or a lone surrogate in the script's text, URL or not: what the system would be given
// is not what the script wrote.
template <class Unit>
int check_units(const Unit* units, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i) {
    uint32_t c = units[i];
    if (c == 0) return UV_EINVAL;
    if (c < 0xD800 || c > 0xDFFF) continue;
    if (c >= 0xDC00 || i + 1 == length || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return UV_ECHARSET;
    ++i;
  }
  return 0;
}

template <class Unit>
int convert(const Unit* units, uint32_t length, path_buffer& path) {
  if (int rc = check_units(units, length)) return rc;
  utf8_writer writer(path);
  if (!has_url_scheme(units, length)) return writer.write(units, length);
  tool::ustring text;
  text.set_length(length, false);
  char16_t* wide = text.head();
  for (uint32_t i = 0; i < length; ++i) wide[i] = char16_t(units[i]);
  tool::ustring file_path = tool::url::to_file_path_w(text);
  if (file_path.is_empty()) return UV_EINVAL;
  return writer.write(file_path.c_str(), file_path.length());
}

}  // namespace

int path_arg_to_utf8(JSContext* ctx, JSValueConst value, path_buffer& path) {
  const void* chars = nullptr;
  uint32_t length = 0;
  JS_BOOL wide = false;
  if (!JS_GetStringChars(value, &chars, &length, &wide)) {
    JS_ThrowTypeError(ctx, "string expected");
    return -1;
  }
  int rc = wide ? convert(static_cast<const char16_t*>(chars), length, path)
                : convert(static_cast<const uint8_t*>(chars), length, path);
  if (rc == 0) return 0;
  uv::throw_errno(ctx, rc);
  return -1;
}

int path_arg_to_utf8(JSContext* ctx, int argc, JSValueConst* argv, int index, path_buffer& path) {
  if (index >= argc) {
    JS_ThrowTypeError(ctx, "string expected");
    return -1;
  }
  return path_arg_to_utf8(ctx, argv[index], path);
}

}  // namespace qjs
