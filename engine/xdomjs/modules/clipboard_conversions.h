// Clipboard data sets as script objects and back: one property per item kind ("text",
// "html", "link", "json", "file", "image"), used by the Clipboard object and by drags that
// scripts start.
#pragma once

#include "html/view/clipboard_data.h"
#include "quickjs.h"

namespace html {
class view;
}

namespace qjs {

// A new object with a null prototype, one property per item; a JSON item that does not parse
// throws the parser's error.
JSValue clipboard_data_to_object(JSContext* ctx, const html::clipboard::data& d);
// A new set from the object's own enumerable properties (empty for a value that is not an
// object), its origin the URL of the context's document, else of the view's: the file-list
// rule for remote documents then covers what their scripts hand out.
html::clipboard::data_handle clipboard_data_from_object(JSContext* ctx, html::view* v, JSValueConst value);

}  // namespace qjs
