// System errors of the "@sys" module: plain Error objects of the context's standard Error class
// with the code's text as "message" and the code as "errno", both in script numbering; and the
// module's "Error" export, which makes them.
#pragma once

#include "quickjs.h"

namespace qjs::uv {

// The system error object for a libuv code as this system's libuv reports it (a new reference,
// or the exception marker when it cannot be made).
JSValue new_error(JSContext* ctx, int code);
// Raises that object as the pending exception (null when it cannot be made); answers the
// exception marker.
JSValue throw_errno(JSContext* ctx, int code);

// The "Error" export: a constructor that makes the error object for a code in script
// numbering, with "strerror" and the 82 "UV_" constants on it.
JSValue new_error_constructor(JSContext* ctx);

}  // namespace qjs::uv
