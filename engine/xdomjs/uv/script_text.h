// Texts that a script hands to a system call (a host name, an environment variable's name or
// value): taken whole, or refused, as a call would stop at a zero and act on another text than
// the script gave.
#pragma once

#include <string>

#include "quickjs.h"

namespace qjs::uv {

// The value converted to UTF-8 text; false with the exception pending: the conversion's, or
// the system error of UV_EINVAL for a text holding a zero.
bool whole_text(JSContext* ctx, JSValueConst v, std::string& text);

}  // namespace qjs::uv
