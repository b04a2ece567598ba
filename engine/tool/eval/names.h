// The process-wide table of CSS script names: attributes, states, properties, functions and
// globals are interned once and carried in the code as indices that never change.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace tool::eval {

// The names with fixed indices, put into the table before any other.
enum builtin_name : uint32_t {
  name_unknown = 0,
  name_length,
  name_to_upper,
  name_to_lower,
  name_int,
  name_float,
  name_min,
  name_max,
  name_limit,
  name_substr,
  name_rgb,
  name_rgba,
  name_pixels,
  name_compare,
  name_to_url,
  name_var,
  name_color,
};

// The start-up registration of the table: built with the names above, released at exit.
void build_name_table();
void release_name_table();

uint32_t intern_name(wchars name);
// The text of an index; empty for an index never given.
ustring name_text(uint32_t index);

}  // namespace tool::eval
