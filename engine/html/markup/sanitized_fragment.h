// The one reader of markup that arrives from outside the application (HTML dropped or pasted
// from another program or window): the markup is parsed into a detached document, everything
// that could run code, load code or change the page is removed, and what remains is written
// out again as UTF-8 markup.
#pragma once

#include "tool/containers/array.h"
#include "tool/text/slice.h"

namespace html {

// The content of the markup's body (or of the whole markup when it has none) without scripts,
// style sheets, links, frames, objects, includes, comments, event-handler attributes,
// "javascript:" and "vbscript:" values, and declarations that attach behaviors or name script
// classes. The name registries must be filled.
void sanitize_fragment(tool::bytes markup, tool::chars base_url, tool::array<uint8_t>& out);

}  // namespace html
