// What "fetch" and the Request constructor share: reading their (resource, init) arguments
// into a request, turning a script body value into request data, and the header dictionaries
// as plain script objects.
#pragma once

#include "html/markup/request.h"
#include "quickjs.h"

namespace qjs {

// A string resource makes a new data request for the URL resolved against the document's
// base URL; a Request object gives its own request. The init's "method", "headers", "cache"
// and "body" are applied in that order. With a script object given, the request becomes its
// native object. Throws om::type_error "wrong input", "not an object", "cannot open the file"
// or "unsupported request body type".
tool::handle<html::request> read_request_args(JSContext* ctx, JSValueConst self, JSValueConst resource, JSValueConst init);

// A body value: text, the bytes of a buffer or of a typed array's view, a File of "@sys", form
// parameters from a plain object, or multipart form data when one of its members is a File.
void set_request_body(JSContext* ctx, html::request* r, JSValueConst body);

// Own enumerable members (the whole key text, ToString of the value) as headers, in order.
html::header_map headers_from_object(JSContext* ctx, JSValueConst v);
// A new plain object with one string property per header.
JSValue headers_to_object(JSContext* ctx, const html::header_map& headers);

}  // namespace qjs
