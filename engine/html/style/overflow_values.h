// Parsers of the mostly-keyword values that are not one keyword table: overflow with its
// scroll manner, float, page breaks, the direction mapping of property groups, popup
// reference points, and drag-and-drop.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace html {

// "none", "inherit" or a scroll-manner(...) call, kept unevaluated.
bool parse_scroll_manner_value(tool::value& out, const tool::value& v);
// The overflow code of the first item; a second item is the scroll manner.
bool parse_overflow_value(int32_t& out, tool::value& manner, tool::slice<tool::value> items);
// "left" and "right" as values of the float table; other values but bare names kept as given.
bool parse_float_value(tool::value& out, const tool::value& v);
// -1 "auto", 0 "always" to 100 "avoid", or a percentage clamped to that range.
bool parse_page_break_value(int32_t& out, const tool::value& v);
// Ten 3-bit group fields; written after each accepted item.
bool parse_mapping_value(uint32_t& out, tool::slice<tool::value> items);
bool parse_popup_position_value(int32_t& first, int32_t& second, tool::slice<tool::value> items);
bool parse_draggable_value(int32_t& out, const tool::value& v);
bool parse_drop_value(int32_t& out, const tool::value& v);

}  // namespace html
