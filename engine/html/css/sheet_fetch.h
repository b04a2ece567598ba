// What the loading at-rules and the document's STYLE and LINK elements fetch: style sheets
// and font files, through the document's view when it has one, else from the built-in
// resources; the resolution of the URLs they name; and the rule that keeps a remote sheet
// away from local resources.
#pragma once

#include <cstdint>

#include "tool/resource.h"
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

// The built-in resource a "trovex:" URL names; empty for other URLs and unknown names.
tool::bytes builtin_url_bytes(tool::chars url);
// The reference joined with the base URL as documents join them.
tool::string css_resolve_url(const tool::string& base, const tool::string& reference);
// A fetched sheet's UTF-8 bytes and what keeps them: the request that read them, or none for
// the built-in resources, which live as long as the program.
struct fetched_sheet {
  tool::bytes text;
  tool::handle<tool::resource> keeper;
};
// The sheet when its bytes are there at once (false when there are none). A sheet from the
// network is parsed when it arrives (document::on_style_sheet_data), with the owner key and
// media text its request carries.
bool fetch_style_sheet(document* d, const tool::string& url, const tool::string& owner_key, tool::wchars media,
                       fetched_sheet& sheet);
// False, with a warning at the parser's place, when a remote sheet (by the scheme of its URL)
// names a local resource (a file, home, res or this URL, or one without a scheme). What a
// remote document may load is judged again where the view serves it.
bool remote_sheet_may_load(const css_parser& p, const tool::string& url);
// Requests the font, waiting for it, and installs it under its family when its bytes arrive.
void fetch_font(css_parser& p, const font_face& face);

}  // namespace html
