// Parsers of the cursor and of the "font-variant" and "text-decoration" shorthands.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "gool/cursor.h"
#include "html/css/length.h"
#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace html {

class document;
class style;

// A stock cursor by name, "none", "inherit", a cursor object, or a url with an optional hot
// spot loaded through the document (refused without one).
bool parse_cursor_value(document* doc, tool::handle<gool::cursor>& target, tool::slice<tool::value> items);
// Ligature flags, else caps; true when an item was taken.
bool parse_font_variant_value(style& s, tool::slice<tool::value> items);
// Line flags, style, colour and thickness; false at the first item nothing takes.
bool parse_text_decoration_value(int32_t& line, int32_t& decoration_style, gool::color_ref& color, length& thickness,
                                 tool::slice<tool::value> items);

}  // namespace html
