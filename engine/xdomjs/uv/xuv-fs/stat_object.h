// The stat result object of the file-system functions: the fields of libuv's stat record, the
// 64-bit ones as BigInts, the mode and the type flags in script numbering.
#pragma once

#include <uv.h>

#include "quickjs.h"

namespace qjs::uv {

// A new object, or the exception marker.
JSValue new_stat(JSContext* ctx, const uv_stat_t& st);
// Makes the context's atoms of the result's names and the objects that keep its shapes (see
// uv::context_state).
void keep_stat_layout(JSContext* ctx);

}  // namespace qjs::uv
