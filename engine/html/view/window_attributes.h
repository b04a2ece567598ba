// The window a document asks for through its root element: the record of window attributes,
// the parameter lookups (attribute first, then CSS variable with attr()/parent-attr()
// indirection) and the keyword lists of corners and blur-behind.
#pragma once

#include <cstdint>

#include "gool/geom.h"
#include "html/css/length.h"
#include "html/style/keyword_table.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace html {

class element;
class view;

struct window_attributes {
  static constexpr int32_t not_given = keyword_marker::not_set;
  static constexpr int32_t bool_not_given = 255;
  // 0 default, 1 transparent, 2 solid, 3 solid with shadow, 4 extended.
  int32_t frame = not_given;
  int32_t resizable = bool_not_given;
  int32_t minimizable = bool_not_given;
  int32_t maximizable = bool_not_given;
  int32_t blur_behind = not_given;
  length width;
  length height;
  // 1 to 9 on the screen's work area, -1 to -9 relative to the parent window.
  int32_t alignment = not_given;
  int32_t corners = not_given;
  length min_width;
  length min_height;
  length max_width;
  length max_height;
};

// A window parameter of the element: its attribute, else its CSS variable of the same name.
// A variable whose value is attr(name) or parent-attr(name) looks the named parameter up on
// the element (the owner of a pseudo-element) or its parent; a chain of more than
// max_param_indirections such steps counts as not found. Each answers whether it was found;
// out is left untouched otherwise.
constexpr int max_param_indirections = 8;
bool get_text_attr_or_var(view* v, element* e, tool::chars name, tool::string& out);
bool get_bool_attr_or_var(view* v, element* e, tool::chars name, bool& out);
bool get_int_attr_or_var(view* v, element* e, tool::chars name, int32_t& out);

// Space-separated words of the "blur-behind" table merged into io (a 0 word clears it);
// true when a word was recognised.
bool parse_blur_behind(tool::wchars text, int32_t& io);
// The same for the "window-corners" table, starting from not given.
int32_t parse_window_corners(tool::wchars text);

// A window length of the root, percentages of the reference size: in device pixels, or in 1/96
// inch when in_dips, from 0 to max_window_length (view_window_rect.cpp).
constexpr int max_window_length = 0x7FFF;
int window_length(view* v, element* root, const length& l, gool::size reference, bool horizontal, bool in_dips);

// The record from the element's attributes and variables.
void read_window_attributes(view* v, element* root, window_attributes& out);

}  // namespace html
