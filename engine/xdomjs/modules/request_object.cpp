/*
 * Holds the one function pointer through which a request becomes a script value, giving null while
 * none is set or the request is null.
 */
#include "xdomjs/modules/request_object.h"

namespace qjs {
namespace {

request_wrapper wrapper = nullptr;

}  // namespace

JSValue request_to_js(JSContext* ctx, html::request* r) { return wrapper && r ? wrapper(ctx, r) : JS_NULL; }

void set_request_wrapper(request_wrapper make) { wrapper = make; }

}  // namespace qjs
