// The header is split from the data at the first comma; base64 data skips every character
// outside its alphabet, percent-encoded data is unescaped byte for byte (the text is UTF-8).
#include "html/markup/data_url.h"

#include "tool/codecs/base64.h"
#include "tool/unicode/wildcard.h"
#include "tool/url/url.h"

namespace html {

bool decode_data_url(tool::chars text, tool::string& mime_type, tool::array<uint8_t>& data) {
  int64_t comma = text.index_of(',');
  if (comma < 0 || size_t(comma) + 1 >= text.length) return true;
  tool::chars header = text.head(size_t(comma)).sub(5);
  tool::chars payload = text.sub(size_t(comma) + 1);
  int64_t semicolon = header.index_of(';');
  mime_type = semicolon < 0 ? header : header.head(size_t(semicolon));
  tool::chars parameters = semicolon < 0 ? tool::chars() : header.sub(size_t(semicolon) + 1);
  data.clear();
  if (tool::matches_wildcard(parameters, "*base64*")) {
    tool::base64_decode(payload, data);
  } else {
    tool::string bytes = tool::url::unescape(payload);
    data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(bytes.c_str()), bytes.length()));
  }
  return true;
}

}  // namespace html
