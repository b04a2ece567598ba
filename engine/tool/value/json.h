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

// Nesting deeper than this is a syntax error, so that no text can exhaust the stack.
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

// The text of a value; for a map with map_body_only, its entries without the braces.
ustring emit(const value& v, int mode = json_mode, bool map_body_only = false);

}  // namespace tool::xjson
