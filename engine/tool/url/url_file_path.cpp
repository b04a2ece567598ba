// Conversions between file-system paths and "file://" URLs, and the engine's "home://" URLs
// (paths inside the executable's folder). Both "file:///home/u/a.htm" and
// "file:///C:/dir/a.htm" name full paths: the slash before a drive letter is dropped, any
// other one kept.
//
// A path is decoded first, so that an encoded "/" or "." counts as one, then its ".." segments
// are judged: one that would climb above where the path starts refuses it, and a "home://" path
// whose full form lies outside the executable's folder is refused too.
#include "tool/os/paths.h"
#include "tool/text/ascii.h"
#include "tool/text/string_convert.h"
#include "tool/text/text_ops.h"
#include "tool/url/url.h"

namespace tool {

namespace {

constexpr size_t scheme_length = 7;  // "file://" and "home://"

bytes as_bytes(chars text) { return bytes(reinterpret_cast<const uint8_t*>(text.start), text.length); }

// A ".." that climbs above where the path starts: its drive or root for a full path, the folder
// it is read from for a relative one. Backslashes separate, as the system takes them.
bool climbs_above_start(wchars path) {
  if (path.length >= 2 && ascii::is_letter(path[0]) && path[1] == u':') path.prune(2);
  int depth = 0;
  while (!path.empty()) {
    size_t end = 0;
    while (end < path.length && path[end] != u'/' && path[end] != u'\\') ++end;
    wchars segment = path.head(end);
    if (segment == wchars(u"..")) {
      if (--depth < 0) return true;
    } else if (!segment.empty() && !(segment == wchars(u"."))) {
      ++depth;
    }
    path.prune(end < path.length ? end + 1 : end);
  }
  return false;
}

// The percent-decoded UTF-8 path; false when it holds a zero, which would cut the path short
// at the system's door, or climbs above its start. Both are looked for after decoding, where
// "%00" has become a zero and "..%2F" a way up.
bool decoded_path(chars encoded, ustring& path) {
  path = url::unescape_w(encoded);
  wchars p = path;
  if (p.contains(u'\0')) return false;
  if (p.length >= 3 && p[0] == u'/' && ascii::is_letter(p[1]) && p[2] == u':') path = ustring(p.sub(1));
  return !climbs_above_start(path);
}

ustring file_url_path(chars rest) {
  ustring path;
  return decoded_path(rest, path) ? full_path(path) : ustring();
}

// A full path given in the URL is kept when it lies inside the folder too.
ustring home_url_path(chars rest) {
  ustring path;
  if (!decoded_path(rest, path)) return ustring();
  ustring folder = full_path(home_path(wchars()));
  ustring inside = full_path(home_path(path));
  return inside.to_slice().starts_with(folder.to_slice()) ? inside : ustring();
}

}  // namespace

string url::file_url_from_path(chars path) {
  if (path.starts_with(chars("file://"))) return string(path);
  string slashed(path);
  slashed.replace_char('\\', '/');
  string encoded = escape_file_path(slashed);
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

bool url::path_climbs_out(chars encoded) {
  ustring path = unescape_w(encoded);
  return climbs_above_start(path);
}

ustring url::to_file_path_w(wchars text) {
  bool file = text.starts_with(wchars(u"file://"));
  if (!file && !text.starts_with(wchars(u"home://"))) return ustring(text);
  string rest = to_utf8_bom(text.sub(scheme_length), false);
  return file ? file_url_path(rest) : home_url_path(rest);
}

}  // namespace tool
