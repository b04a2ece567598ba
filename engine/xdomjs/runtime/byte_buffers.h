// Script byte buffers seen from native code: the bytes an ArrayBuffer holds or a typed array
// views, read in place.
#pragma once

#include "quickjs.h"
#include "tool/text/slice.h"

namespace qjs {

// The bytes of an ArrayBuffer, or the range a typed array or DataView views; empty for any
// other value and for a detached buffer. Valid while the value lives and is not resized or
// detached; callers that keep them make a copy. Never throws.
tool::bytes js_to_bytes(JSContext* ctx, JSValueConst v);
// Whether js_to_bytes reads the value's bytes (an empty buffer too).
bool js_is_byte_buffer(JSContext* ctx, JSValueConst v);

}  // namespace qjs
