// Conversions between file-system paths and "file://" URLs, and the engine's "home://" URLs
// (paths relative to the executable's folder). Both "file:///home/u/a.htm" and
// "file:///C:/dir/a.htm" name full paths: the slash before a drive letter is dropped, any
// other one kept.
#include "tool/os/paths.h"
#include "tool/text/ascii.h"
#include "tool/text/string_convert.h"
#include "tool/text/text_ops.h"
#include "tool/url/url.h"

namespace tool {

namespace {

constexpr size_t scheme_length = 7;  // "file://" and "home://"

bytes as_bytes(chars text) { return bytes(reinterpret_cast<const uint8_t*>(text.start), text.length); }

// The percent-decoded UTF-8 path; false when it holds a zero, which would cut the path short
// at the system's door. The zero is looked for after decoding, where "%00" has become one.
bool decoded_path(chars encoded, ustring& path) {
  path = url::unescape_w(encoded);
  wchars p = path;
  if (p.contains(u'\0')) return false;
  if (p.length >= 3 && p[0] == u'/' && ascii::is_letter(p[1]) && p[2] == u':') path = ustring(p.sub(1));
  return true;
}

ustring file_url_path(chars rest) {
  ustring path;
  return decoded_path(rest, path) ? full_path(path) : ustring();
}

ustring home_url_path(chars rest) {
  ustring path;
  return decoded_path(rest, path) ? full_path(home_path(path)) : ustring();
}

}  // namespace

string url::file_url_from_path(chars path) {
  if (path.starts_with(chars("file://"))) return string(path);
  string slashed(path);
  slashed.replace_char('\\', '/');
  string encoded = escape_path(slashed);
  if (path_is_relative(ustring::construct_utf8(as_bytes(path)))) return encoded;
  return string("file://") + encoded.to_slice();
}

string url::file_url_from_path(wchars path) { return file_url_from_path(to_utf8_bom(path, false)); }

ustring url::to_file_path_a(chars text) {
  if (text.starts_with(chars("file://"))) {
    chars rest = text.sub(scheme_length);
    if (rest.starts_with(chars("localhost/"))) rest.prune(9);
    return file_url_path(rest);
  }
  if (text.starts_with(chars("home://"))) return home_url_path(text.sub(scheme_length));
  ustring path;
  ansi_to_wide(path, as_bytes(text));
  return path;
}

ustring url::to_file_path_w(wchars text) {
  bool file = text.starts_with(wchars(u"file://"));
  if (!file && !text.starts_with(wchars(u"home://"))) return ustring(text);
  string rest = to_utf8_bom(text.sub(scheme_length), false);
  return file ? file_url_path(rest) : home_url_path(rest);
}

}  // namespace tool
