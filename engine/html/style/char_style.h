// The character part of the computed style: text and font properties, every one inherited.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "gool/cursor.h"
#include "html/css/gradient.h"
#include "html/css/length.h"
#include "html/css/shadow_def.h"
#include "html/style/style_markers.h"
#include "tool/resource.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace html {

class element;
class style;
class view;

class char_style {
public:
  // The 3-bit groups of "mapping": 0 not set, 1 inherit.
  static constexpr int mapping_groups = 10;

  // Resolves against the parent's part: not-set and inherited fields take the parent's value,
  // font-relative lengths become absolute.
  void inherit(view* v, element* e, const style& parent_record, const char_style& parent);
  bool equals(const char_style& o) const;
  // Has to agree with equals: parts that compare equal must give the same hash, so a field may
  // enter the hash only if equals compares it too.
  uint32_t hash() const;
  void merge_defined(const char_style& source, bool same_record);

  tool::ustring font_family;
  // The length fields carry no mark here, unlike the integers; they start in the default state of
  // length itself.
  length font_size;
  // Integer fields start at a mark instead of a usable value, because inherit has to tell a field
  // nobody declared from one declared with its usual value.
  int32_t font_style = style_marker::not_set;
  int32_t font_rendering_mode = style_marker::not_set;
  int32_t font_weight = style_marker::not_set;
  // Colours have a mark of their own type; the computed-property reader turns it into an undefined
  // value.
  gool::color_ref color = gool::color_unset;
  int32_t font_variant_ligatures = style_marker::not_set;
  int32_t font_variant_caps = style_marker::not_set;
  length line_height;
  length letter_spacing;
  int32_t white_space = style_marker::not_set;
  int32_t word_wrap = style_marker::not_set;
  int32_t word_break = style_marker::not_set;
  tool::handle<gool::cursor> cursor;
  int32_t direction = style_marker::not_set;
  gool::color_ref text_selection_color = gool::color_unset;
  gool::color_ref text_selection_background_color = gool::color_unset;
  gool::color_ref text_selection_caret_color = gool::color_unset;
  int32_t text_transform = style_marker::not_set;
  int32_t text_decoration_line = style_marker::not_set;
  int32_t text_decoration_style = style_marker::not_set;
  gool::color_ref text_decoration_color = gool::color_unset;
  length text_decoration_thickness;
  tool::handle<shadow_def> text_shadow;
  int32_t tab_size = style_marker::not_set;
  // Ten groups of 3 bits take 30 of the 32 bits, so an eleventh group would not fit. The 0 here
  // starts every group as not set.
  uint32_t mapping = 0;
  // Fill is spread over a colour, a gradient handle and a string, as stroke is below; code that
  // copies, compares or hashes one of the three has to deal with the other two as well.
  gool::color_ref fill = gool::color_unset;
  tool::handle<gradient> fill_paint;
  tool::string fill_ref;
  // Opacities count from 0 to 255 and have their own marks for not set and inherit; the reader
  // divides by 255, so 51 reads as 0.2.
  int32_t fill_opacity = style_marker::opacity_not_set;
  int32_t fill_rule = style_marker::not_set;
  gool::color_ref stroke = gool::color_unset;
  tool::handle<gradient> stroke_paint;
  tool::string stroke_ref;
  length stroke_width;
  int32_t stroke_linecap = style_marker::not_set;
  int32_t stroke_linejoin = style_marker::not_set;
  // Float fields, this one and zoom, need a mark of their own type, since the integer one belongs
  // to the int32_t fields.
  float stroke_miterlimit = style_marker::float_not_set;
  tool::value stroke_dasharray;
  length stroke_dashoffset;
  int32_t stroke_opacity = style_marker::opacity_not_set;
  int32_t image_rendering = style_marker::not_set;
  float zoom = style_marker::float_not_set;
  tool::value scroll_manner_x;
  tool::value scroll_manner_y;
};

}  // namespace html
