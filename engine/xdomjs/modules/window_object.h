// The Window script object of a view: made on first use and kept in the view's
// window_object word; the object knows its view only weakly, so a closed view leaves it empty.
#pragma once

#include "html/view/view.h"
#include "quickjs.h"

namespace qjs {

// The view's Window object with a new reference; null for a null view.
JSValue window_to_js(JSContext* ctx, html::view* v);
// The view behind a Window object; null for other values and for a view that is gone.
html::view* view_of_window(JSValueConst v);

}  // namespace qjs
