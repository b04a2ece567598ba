// The script form of a request, which the Request class makes when it registers; until then
// requests reach scripts as null.
#pragma once

#include "html/markup/request.h"
#include "quickjs.h"

namespace qjs {

using request_wrapper = JSValue (*)(JSContext* ctx, html::request* r);

// A new reference to the request's script object in the context.
JSValue request_to_js(JSContext* ctx, html::request* r);
void set_request_wrapper(request_wrapper make);

}  // namespace qjs
