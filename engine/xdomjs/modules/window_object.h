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
// Whether the value is an object of the Window class, bound or not, its view alive or not.
bool is_window_object(JSValueConst v);
// Makes an unbound Window object (one a constructor made) the view's: its link points at the
// view and the view keeps it; false for other values, or when the view already has one.
bool bind_window_object(JSContext* ctx, JSValueConst obj, html::view* v);
// The view forgets its Window object, so that its next document gets a new one.
void drop_window_object(html::view* v);

}  // namespace qjs
