// The keyword vocabularies of the keyword-valued properties: for each, its table, its word
// parser, its value parser in bool form (writes only on success) and in result form (the
// not-set marker when nothing is recognised), and for some the converter back to a value.
// Operations are named after the table's registered name ("text-tranform" gives text_transform).
#pragma once

#include <cstdint>

#include "html/style/keyword_table.h"
#include "tool/text/slice.h"
#include "tool/value/value.h"

#define VELKO_KEYWORD_VOCABULARY(id)                                   \
  const keyword_table& id##_keywords();                                \
  bool parse_##id(int32_t& out, tool::wchars word);                    \
  bool parse_##id##_value(int32_t& out, const tool::value& v);         \
  int32_t id##_from_value(const tool::value& v);

namespace html {

VELKO_KEYWORD_VOCABULARY(font_rendering_mode)
VELKO_KEYWORD_VOCABULARY(font_variant_ligatures)
VELKO_KEYWORD_VOCABULARY(font_variant_caps)
VELKO_KEYWORD_VOCABULARY(overflow_wrap)
VELKO_KEYWORD_VOCABULARY(word_break)
VELKO_KEYWORD_VOCABULARY(text_transform)
VELKO_KEYWORD_VOCABULARY(text_decoration)
VELKO_KEYWORD_VOCABULARY(text_decoration_style)
VELKO_KEYWORD_VOCABULARY(fill_rule)
VELKO_KEYWORD_VOCABULARY(stroke_linecap)
VELKO_KEYWORD_VOCABULARY(stroke_join)
VELKO_KEYWORD_VOCABULARY(image_rendering_mode)
VELKO_KEYWORD_VOCABULARY(list_style_position)
VELKO_KEYWORD_VOCABULARY(pointer_events)
VELKO_KEYWORD_VOCABULARY(image_attachment)
VELKO_KEYWORD_VOCABULARY(clip)
VELKO_KEYWORD_VOCABULARY(box_sizing)
VELKO_KEYWORD_VOCABULARY(clip_box)
VELKO_KEYWORD_VOCABULARY(display)
VELKO_KEYWORD_VOCABULARY(visibility)
VELKO_KEYWORD_VOCABULARY(clear)
VELKO_KEYWORD_VOCABULARY(overflow)
VELKO_KEYWORD_VOCABULARY(overscroll_behavior)
VELKO_KEYWORD_VOCABULARY(text_overflow)
VELKO_KEYWORD_VOCABULARY(position)
VELKO_KEYWORD_VOCABULARY(border_collapse)
VELKO_KEYWORD_VOCABULARY(animation_fill_mode)
VELKO_KEYWORD_VOCABULARY(animation_direction)
VELKO_KEYWORD_VOCABULARY(animation_play_state)
VELKO_KEYWORD_VOCABULARY(layer)
// The element enumerations the DOM hands out as values.
VELKO_KEYWORD_VOCABULARY(white_space)
VELKO_KEYWORD_VOCABULARY(direction)
VELKO_KEYWORD_VOCABULARY(list_style_type)
VELKO_KEYWORD_VOCABULARY(border_style)
VELKO_KEYWORD_VOCABULARY(vertical_align)
VELKO_KEYWORD_VOCABULARY(text_align)
VELKO_KEYWORD_VOCABULARY(float)
// The attachment points of a popup, clockwise from the top-left corner.
VELKO_KEYWORD_VOCABULARY(popup_attachment)
// The window's rounded corners and blur-behind backdrop (word lists), and a popup's animation.
VELKO_KEYWORD_VOCABULARY(window_corners)
VELKO_KEYWORD_VOCABULARY(blur_behind)
VELKO_KEYWORD_VOCABULARY(animation_axis)
VELKO_KEYWORD_VOCABULARY(animation_heading)
VELKO_KEYWORD_VOCABULARY(animation_type)

// Stored numbers back as values that print as their keyword.
tool::value display_to_value(int32_t n);
tool::value clip_to_value(int32_t n);
tool::value text_decoration_to_value(int32_t n);
tool::value image_attachment_to_value(int32_t n);

// The flag-list parsers: each item's flags merge into the field, a keyword of value 0 clearing
// every flag so far; true when at least one item was understood.
bool parse_text_decoration_line_value(int32_t& field, tool::slice<tool::value> items);
bool parse_font_variant_ligatures_value(int32_t& field, tool::slice<tool::value> items);

// A computed enumeration as a value: undefined when not set, the inherit kind, else an
// enumeration value of the table.
inline tool::value enum_value(int32_t field, const keyword_table& table) { return keyword_to_value(table, field); }
inline const keyword_table& white_space_enum() { return white_space_keywords(); }
inline const keyword_table& direction_enum() { return direction_keywords(); }
inline const keyword_table& list_style_type_enum() { return list_style_type_keywords(); }
inline const keyword_table& border_style_enum() { return border_style_keywords(); }
inline const keyword_table& popup_attachment_table() { return popup_attachment_keywords(); }

}  // namespace html

#undef VELKO_KEYWORD_VOCABULARY
