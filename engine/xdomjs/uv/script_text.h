// Texts that a script hands to a system call (a host name, an environment variable's name or
// value): taken whole, or refused, as a call would stop at a zero and act on another text than
// the script gave.
#pragma once

#include <string>

#include "quickjs.h"

namespace qjs::uv {

// The value converted to UTF-8 text, zeros and all; false with the conversion's exception
// pending.
bool script_text(JSContext* ctx, JSValueConst v, std::string& text);
// The same, refusing a text that holds a zero with the system error of UV_EINVAL.
bool whole_text(JSContext* ctx, JSValueConst v, std::string& text);

}  // namespace qjs::uv
