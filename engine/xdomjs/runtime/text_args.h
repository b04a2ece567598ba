// Text arguments of native functions: the script string conversion, or the empty text when the
// argument is missing or undefined.
#pragma once

#include "quickjs.h"
#include "tool/text/string.h"

namespace qjs {

tool::string text_arg(JSContext* ctx, int argc, JSValueConst* argv, int i);
tool::ustring wide_text_arg(JSContext* ctx, int argc, JSValueConst* argv, int i);

}  // namespace qjs
