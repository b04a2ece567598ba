// Function values built by the CSS value objects when they write themselves as script values.
#pragma once

#include <initializer_list>

#include "tool/value/value.h"

namespace html {

// A function value of that name with positional arguments.
tool::value make_call_value(const char16_t* name, std::initializer_list<tool::value> args);

}  // namespace html
