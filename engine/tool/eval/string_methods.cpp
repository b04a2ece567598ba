// Methods of string values: case mapping, substrings, locale comparison and URL encoding.
#include <windows.h>

#include "tool/eval/builtins.h"
#include "tool/eval/literals.h"
#include "tool/eval/names.h"
#include "tool/unicode/case_mapping.h"
#include "tool/unicode/utf16.h"
#include "tool/value/value.h"

namespace tool::eval {
namespace {

// Runs the built-in methods of strings, chosen by the fixed name indices. call_string_method
// converts the receiver to text once and hands it to a helper; it returns false, with out
// untouched, for an unknown name or unsuitable arguments. Case mapping goes by code point, so a
// surrogate pair is mapped as one character.
value map_text_case(wchars text, char32_t (*map)(char32_t)) {
  ustring out;
  while (text.length) {
    char16_t units[2];
    int n = utf16_encode(map(utf16_next(text)), units);
    out.append(wchars(units, size_t(n)));
  }
  return value::make_string(out);
}

value substring(wchars text, slice<value> args) {
  int64_t length = int64_t(text.length);
  int64_t start = args.length > 0 ? args[0].get_int32() : 0;
  int64_t count = args.length > 1 ? args[1].get_int32() : -1;
  // A negative start counts from the end: -2 on "hello" becomes 3, and without a count the result
  // is "lo".
  if (start < 0) start += length;
  if (start < 0 || start > length) return value::make_string(wchars());
  if (count < 0) count = length - start;
  // A count past the end gives an empty text, not a shortened one.
  if (count > length - start) return value::make_string(wchars());
  return value::make_string(text.sub(size_t(start), size_t(count)));
}

bool compare_text(wchars text, slice<value> args, value& out) {
  // Without a string to compare with, the call is declined before out is written.
  if (!args.length || !args[0].is_string()) return false;
  bool ignore_case = args.length > 1 && args[1].type() == value::t_bool && args[1].get_bool();
  wchars other = args[0].get_chars();
  int r = CompareStringW(LOCALE_USER_DEFAULT, ignore_case ? NORM_IGNORECASE : 0, text.start, int(text.length),
                         other.start, int(other.length));
  // The system's results 1, 2 and 3 become -1, 0 and 1.
  out = value::make_int(r == CSTR_LESS_THAN ? -1 : r == CSTR_GREATER_THAN ? 1 : 0);
  return true;
}

}  // namespace

bool call_string_method(uint32_t name, const value& receiver, slice<value> args, value& out) {
  ustring text = receiver.to_string();
  switch (name) {
    case name_to_upper: out = map_text_case(text, char_to_upper); return true;
    case name_to_lower: out = map_text_case(text, char_to_lower); return true;
    case name_substr: out = substring(text, args); return true;
    case name_compare: return compare_text(text, args, out);
    case name_to_url: out = url_string(text); return true;
    default: return false;
  }
}

}  // namespace tool::eval
