// The built-in functions of CSS script (global calls) and the methods of string values.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"

namespace tool {
class object;
class value;
}  // namespace tool

namespace tool::eval {

struct run_site;

// False when name is not a built-in; the call then goes to the environment.
bool call_builtin(uint32_t name, slice<value> arguments, object* env, const run_site& site, value& out);
// False when the method is unknown or its arguments do not fit.
bool call_string_method(uint32_t name, const value& receiver, slice<value> arguments, value& out);

}  // namespace tool::eval
