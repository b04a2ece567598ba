// The document global "fetch": loads a URL or a prepared Request through the document's own
// view, as the view loads any other resource, and settles a promise with a Response (a
// Request when the request ended without a status). With "sync" set it waits and answers
// the Response itself, or false.
#pragma once

#include "html/markup/request.h"
#include "quickjs.h"

namespace qjs {

// The body of "fetch"; om::type_error "url or request expected" for another resource.
JSValue fetch(JSContext* ctx, JSValueConst resource, JSValueConst options);
// The global function: its first two arguments to fetch.
JSValue fetch_function(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

}  // namespace qjs
