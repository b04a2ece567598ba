// What the loading at-rules fetch: style sheets for @import and font files for @font-face,
// through the document's view when it has one, else from the built-in resources; and the
// resolution of the URLs they name.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace html {

class css_parser;
class document;

// A font a sheet declares.
struct font_face {
  tool::ustring family;
  tool::string url;
  int32_t style = INT32_MIN;
  int32_t weight = INT32_MIN;
};

// The reference resolved against the base URL.
tool::string css_resolve_url(const tool::string& base, const tool::string& reference);
// The sheet's bytes when they are there at once; a sheet from the network is parsed when it
// arrives, with the owner key and media text carried by its request.
bool fetch_style_sheet(document* d, const tool::string& url, const tool::string& owner_key, tool::wchars media,
                       tool::array<uint8_t>& data);
// Requests the font and installs it under its family when its bytes arrive.
void fetch_font(css_parser& p, const font_face& face);

}  // namespace html
