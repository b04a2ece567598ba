// Value text and JSON: one reader for standard JSON and the engine's lenient value text
// (comments, single quotes, names, dates, colours, numbers with units, optional separators),
// and one writer with a JSON mode and a script mode.
#pragma once

#include <functional>

#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace tool {
class value;
}

namespace tool::xjson {

enum emit_mode : int { json_mode = 0, script_mode = 1 };

// Nesting deeper than this is a syntax error when read and cannot be written, so that no text
// or value can exhaust the stack.
constexpr int max_depth = 512;

// The error raised inside the reader; parse turns it into its result.
struct parse_error {
  ustring message;
};

using error_handler = std::function<void(wchars message)>;

// Reads one item (any text after it is ignored) or, in map mode, a map body without its
// opening brace. On a syntax error text is left at the rest from the error position, and the
// result is undefined after on_error was called with the message, or, without a handler, an
// error string holding it.
value parse(wchars& text, bool map_mode = false, const error_handler& on_error = nullptr);

// The text of a value; for a map with map_body_only, its entries without the braces. Nesting
// deeper than max_depth, or a container that holds itself, cannot be written: the result is
// then empty and *complete, when given, false.
ustring emit(const value& v, int mode = json_mode, bool map_body_only = false, bool* complete = nullptr);

// The display text of arrays, maps and functions (value::to_string) and the list text of any
// value (value::to_list_text). Where value text would fail, these show "..." and go on.
ustring display_text(const value& v);
ustring list_text(const value& v);

}  // namespace tool::xjson
