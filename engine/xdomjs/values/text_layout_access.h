// What the Text and TextMetrics classes read of a standalone text beyond its layout face: the
// inner block that holds its text, class and inline style, and the factor between the view's
// device pixels and the CSS pixels scripts see.
#pragma once

#include "gool/text_layout.h"
#include "quickjs.h"

namespace html {
class element;
}

namespace qjs {

// The block of a text the document engine made; null for any other kind of layout.
html::element* inner_block(gool::text_layout& t);
// The context's view's vertical resolution over 96 (the screen's without a view).
float text_scale(JSContext* ctx);

}  // namespace qjs
