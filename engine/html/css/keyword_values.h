// Readers of keyword-combination values: the image repeat mode with its modifier flags, the
// layout flow (a keyword or a grid template), and small integer readers of attribute text.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace html {

// Repeat mode: the kind in bits 0-3, then the modifier flags.
namespace repeat {
enum : int32_t {
  no_repeat = 0, repeat = 1, repeat_x = 2, repeat_y = 3, stretch = 4, expand = 5, kind_mask = 0xF,
  stretch_left = 0x10, stretch_top = 0x20, stretch_right = 0x40, stretch_bottom = 0x80, stretch_middle = 0x100,
  keep_ratio = 0x8000,
};
}

// Reads the mode from the front of items, which moves past what it used.
bool repeat_from_values(tool::slice<tool::value>& items, int32_t& mode);
tool::value repeat_to_value(int32_t mode);

struct flow_value {
  int32_t code = INT32_MIN;
  // A "grid", "row" or "columns" call giving the template, or undefined.
  tool::value layout_template;
};

bool flow_from_value(const tool::value& v, flow_value& out);
bool flow_template_from_values(tool::slice<tool::value> items, flow_value& out);
bool flow_keyword_from_value(int32_t& code, const tool::value& v);
bool flow_keyword_from_text(int32_t& code, tool::wchars text);

// The whole text as a base-10 integer, else -0x8000.
int32_t parse_int_or_unset(tool::wchars text);
// 0x7FFFFFFF for empty text; else the leading number (0 when none), negated when "%" follows.
int32_t parse_int_or_percent(tool::wchars text);

}  // namespace html
