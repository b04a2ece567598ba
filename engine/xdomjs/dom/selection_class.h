// The script class Selection over an element's selection context (selection_class.cpp).
#pragma once

#include "quickjs.h"

namespace html {
class selection_ctx;
}

namespace qjs {

// Made with the Element class: the prototype, the constructor that refuses to make objects,
// and the constructor as the global "Selection" and as Element.Selection.
void init_selection_class(JSContext* ctx, JSValueConst element_constructor);
// A new Selection object holding a reference to the context; null for none.
JSValue selection_to_js(JSContext* ctx, html::selection_ctx* s);

}  // namespace qjs
