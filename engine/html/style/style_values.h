// Small readers and builders of declared style values that the value parser and the property
// readers share.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace tool {
class value;
}

namespace html {

// The null kind inherit, or the length keyword inherit.
bool is_inherit_value(const tool::value& v);

// "currentcolor" as declared styles carry it: a call of that name without arguments.
tool::value make_currentcolor_value();
// That call, or the word itself.
bool is_currentcolor_value(const tool::value& v);

// var(name[, fallback]), color(...) or length(...) whose first argument is a string: the
// variable's name (without a leading "--") and, when given, the fallback.
bool parse_var_reference(const tool::value& v, tool::string& name, tool::value& fallback);

// "font-weight": inherit, an integer without units, or "bold", "normal", "bolder", "lighter"
// or a whole decimal number as text.
bool parse_font_weight_value(int32_t& out, const tool::value& v);

// One word as a value: a "--" name is a symbol, "none" the null kind none, a length text a
// length, a colour name a colour, anything else a symbol.
tool::value word_to_value(tool::wchars word);

}  // namespace html
