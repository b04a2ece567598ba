// The printf-like conversions that the console's line formatter and the inspector's item list
// share (console_format.cpp): a directive's text ("%", flags, width, precision) completed by
// its conversion character and applied to one value, widths and precisions clamped.
#pragma once

#include <cstdint>

#include "quickjs.h"
#include "tool/text/string.h"

namespace qjs::console {

// "d i o x X b u c C": an integer conversion; "f g G e E": a floating one.
bool is_int_conversion(char16_t c);
bool is_float_conversion(char16_t c);

// An argument as a 32-bit integer; throws om::type_error "int expected".
int32_t int_argument(JSContext* ctx, JSValueConst v);

// The value formatted by the directive completed with the conversion ("b" in binary, "C"
// as "c").
void append_int(tool::ustring& out, const tool::ustring& spec, char16_t conversion, int32_t n);
void append_float(tool::ustring& out, const tool::ustring& spec, char16_t conversion, double d);
// The text formatted by the directive completed with "s": width and precision apply.
void append_text(tool::ustring& out, const tool::ustring& spec, tool::wchars text);
// The value's JSON text (no replacer, the indentation given); false, nothing pending, when the
// serialiser threw (cyclic data).
bool append_json(JSContext* ctx, tool::ustring& out, JSValueConst v, int indent);

// The text with quotation marks, ampersands, apostrophes and angle brackets as character
// references; control characters as well when asked.
void append_escaped(tool::ustring& out, tool::wchars text, bool controls);

}  // namespace qjs::console
