// Declared values from CSS text: the tokens of the value reader become tagged values resolved
// as far as the text alone allows (lengths, colours, numbers, URLs, constants); colour
// functions, var() and calc() stay calls or expressions for evaluation per element. Several
// forms serve declarations, function arguments, single tokens, variables and attribute
// declarations.
#pragma once

#include "tool/containers/array.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace html {

class css_scanner;
class document;
class style_bag;

using value_list = tool::array<tool::value>;

// How css_parse_value_list shapes its result: 2 always gives comma groups, even without a comma;
// 3 (@const) ends the list at a "," that is followed by a name and ":", the next definition.
enum css_list_form : int { list_form_plain = 0, list_form_groups = 2, list_form_definitions = 3 };

// The declaration form: space-separated items, "a / b" pairs and comma groups, up to ";" or
// "}" (left unread) or the end. Constants are looked up in the bag, else in the document's.
bool css_parse_value_list(document* d, const tool::string& base_url, css_scanner& s, value_list& out,
                          bool& important, style_bag* lookup, int list_form);
bool css_parse_value_item(document* d, const tool::string& base_url, css_scanner& s, value_list& list,
                          bool& important, style_bag* lookup);
// Compiles calc() text into one expression value appended to the list.
bool css_parse_calc(style_bag* lookup, const tool::string& base_url, css_scanner& s, tool::wchars expression,
                    value_list& list);
// After a function-start token: the arguments and the closing ")".
bool css_parse_function_call(document* d, const tool::string& base_url, css_scanner& s, tool::value& out);
// One argument; a named one gives its name (a symbol) in name.
bool css_parse_function_argument(document* d, const tool::string& base_url, css_scanner& s, tool::value& name,
                                 tool::value& out);
// One token as one value.
bool css_parse_value_token(document* d, const tool::string& base_url, css_scanner& s, tool::value& out);
// Variables, mixin arguments and script style sets: items gathered with append_to_list.
bool css_parse_single_value(document* d, const tool::string& base_url, css_scanner& s, tool::value& out,
                            style_bag* lookup);
// A mixin argument: the single-value form up to a "," too, which stays unread.
bool css_parse_mixin_argument(document* d, const tool::string& base_url, css_scanner& s, tool::value& out,
                              style_bag* lookup);
// Attribute declarations and @supports tests.
bool css_parse_attribute_value(const tool::string& base_url, css_scanner& s, tool::value& out, style_bag* lookup);

// The @const of that name from the bag, else from the document's bag; undefined when none.
tool::value css_constant(document* d, style_bag* lookup, tool::wchars name);

// Whether a parsed value stays within what one declaration may stand for: constants share
// their values, so a chain of them could otherwise stand for exponentially many items.
bool css_value_within_bounds(tool::slice<tool::value> items);

}  // namespace html
