// The script class "Request": the script view of one html::request, holding one reference to
// it. Scripts make one to prepare a fetch; the engine makes one for a rejected fetch and for
// the "onrequest" hook. A script can abort the request, watch its progress, and complete it
// itself with data or a failure status.
#pragma once

#include "html/markup/request.h"
#include "quickjs.h"

namespace qjs {

// The class id, taken once per process.
JSClassID request_class_id();
// The request of a Request object; null for any other value.
html::request* request_of(JSValueConst v);
// Makes the request the object's native object, with one reference.
void attach_request(JSValueConst obj, html::request* r);
// A new Request object over the request.
JSValue new_request_object(JSContext* ctx, html::request* r);

// Adds fn as a progress callback called with (bytes received, bytes expected or 0); false,
// nothing added, when it is not a function.
bool add_request_progress(JSContext* ctx, html::request* r, JSValueConst fn);
// Completes the request with a copy of the bytes, the content type and the status.
void fulfill_request(html::request* r, tool::bytes data, tool::chars content_type, int32_t status);

// The prototype and the constructor "Request" (new only, length 2) on the global object.
void register_request_class(JSContext* ctx);

}  // namespace qjs
