// A Pipe's name as scripts give it: its UTF-8 text behind the prefix "\\.\pipe\", of which at most
// the first 502 bytes are taken (the prefix and the name fill at most 511 bytes, with the zero
// 512). The name that scripts read back is in the same form.
#pragma once

#include <string>

#include "quickjs.h"

namespace qjs::uv {

constexpr size_t longest_pipe_name = 502;

// The pipe's full name; false with an exception pending: the conversion's, or the system error
// UV_EINVAL for a name with a zero inside, which would name another pipe once cut there.
bool pipe_name_of(JSContext* ctx, JSValueConst name, std::string& full_name);

}  // namespace qjs::uv
