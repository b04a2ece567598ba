// Joining a URL text from markup or scripts with the URL of its document.
#include "tool/text/text_ops.h"
#include "tool/url/url.h"

namespace tool {

string url::combine(chars base, chars relative) {
  if (relative.length >= 5 && relative.starts_with(chars("data:"))) return string(relative);
  url parsed(relative);
  if (!parsed.scheme.is_empty()) {
    // A drive path parses as a "file" URL without saying so.
    if (parsed.scheme == "file" && !relative.starts_with(chars("file"))) return file_url_from_path(relative);
    return string(relative);
  }
  return resolve(base, relative);
}

string url::combine_slice_w(chars base, wchars relative) { return combine(base, to_utf8_bom(relative, false)); }

}  // namespace tool
