// The script class "Response": the receiving side of a completed html::request (status, final
// URL, headers, content type, data) with readers of the data as bytes, JSON or text. Only the
// engine makes them: "fetch" and the "onrequestresponse" hook.
#pragma once

#include "html/markup/request.h"
#include "quickjs.h"

namespace qjs {

// The request of a Response object; null for any other value.
html::request* response_request_of(JSValueConst v);
// A new Response object over the request.
JSValue new_response_object(JSContext* ctx, html::request* r);

// The readers: the content type (derived from the URL once when the loader named none), a
// copy of the data, the data parsed as JSON, the data decoded by its charset.
tool::string response_mime_type(html::request& r);
JSValue response_array_buffer(JSContext* ctx, const html::request& r);
JSValue response_json(JSContext* ctx, html::request& r);
JSValue response_text(JSContext* ctx, const html::request& r);

// Calls fn with this undefined and a new Response over the request; the job pump is asked for
// afterwards; a failed call throws exec_exception with the error pending. The result's
// truthiness.
bool call_with_native_object(JSContext* ctx, JSValueConst fn, html::request* r);

// The prototype (inheriting Request's) and the constructor "Response", which always fails.
void register_response_class(JSContext* ctx);

}  // namespace qjs
