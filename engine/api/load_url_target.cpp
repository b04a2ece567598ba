// The current directory comes from libuv, as UTF-8, into a buffer of 1,024 bytes; a longer one
// counts as unreadable.
#include "api/load_url_target.h"

#include <uv.h>

#include "tool/unicode/wildcard.h"
#include "tool/url/url.h"

namespace engine_api {

namespace {

constexpr size_t cwd_buffer_size = 1024;

// The "file:" URL of the current directory followed by the text after its leading ".".
tool::string url_in_current_directory(tool::wchars after_dot) {
  char buffer[cwd_buffer_size];
  size_t length = sizeof buffer;
  if (uv_cwd(buffer, &length) != 0) return {};
  tool::ustring path = tool::ustring::construct_utf8(
      tool::bytes(reinterpret_cast<const uint8_t*>(buffer), length));
  path += after_dot;
  return tool::url::file_url_from_path(path.to_slice());
}

}  // namespace

tool::string load_url_target(tool::wchars text) {
  tool::ustring dotted;
  if (text.length >= 3 && text.starts_with(tool::wchars(u"../"))) {
    dotted = tool::ustring(u"./") + text;
    text = dotted.to_slice();
  }
  if (text.length >= 2 && text.starts_with(tool::wchars(u"./"))) return url_in_current_directory(text.sub(1));
  if (tool::match_wildcard_plain(text, u"*://*") == 0) return tool::url::escape(text);
  // A drive letter with backslashes is a Windows path; other schemes ("res:", "data:") are URLs.
  if (tool::match_wildcard_plain(text, u"*:*") == 0 && !text.contains(u'\\')) return tool::url::escape(text);
  return tool::url::file_url_from_path(text);
}

}  // namespace engine_api
