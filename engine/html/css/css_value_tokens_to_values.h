// The values of single value tokens, shared by the forms of the value parser: numbers with
// their units, strings and the raw-argument functions.
#pragma once

#include "tool/text/slice.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace html {

class css_scanner;

namespace css_token_value {

// An integer token: base 10, or with the radix of the text (a leading 0 reads octal); an
// exponent is applied; the result saturates at 32 bits.
tool::value integer(tool::wchars text, bool radix_from_text);
// A real number; 0.0 when characters are left after the number.
tool::value real(tool::wchars text);
// A dimension as a length; undefined when it is none.
tool::value dimension(tool::wchars text);
tool::value time(tool::wchars text);
tool::value angle(tool::wchars text);
tool::value resolution(tool::wchars text);
// A colour token or name; undefined when the text is no colour.
tool::value color(tool::wchars text);
// url(), path(), icon(), selector() and library() tokens of kind k.
tool::value function_text(int k, tool::wchars text, const tool::string& base_url);

}  // namespace css_token_value
}  // namespace html
