// Shared pieces of the presentational-attribute mapping: the tag, attribute and property ids
// it names, and the readers and declaration builders its rules use.
#pragma once

#include <cstdint>

#include "tool/resource.h"
#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace html {

class attribute_list;
class context;
class element;
class style_prop_list;
class view;

namespace attribute_styles {

// Built-in tag ids the rules name.
namespace tag_id {
enum : uint32_t {
  br = 22, p = 32, text = 33, ul = 38, ol = 39, dir = 41, div = 44, hr = 51, h1 = 53, h6 = 58, img = 61, font = 62, body = 67,
  table = 69, td = 70, th = 71, tbody = 72, thead = 73, tfoot = 74, tr = 78, option = 88, options = 90, picture = 104,
  icon = 105, svg = 126, g = 127, path = 128, switch_ = 135, use = 136, defs = 137, mask = 138, stop = 141,
  video = 142, canvas = 144,
};
}  // namespace tag_id

// G to STOP without DEFS and MASK: the shapes, SWITCH and the gradient elements.
constexpr bool is_svg_shape_tag(uint32_t tag) {
  return tag >= tag_id::g && tag <= tag_id::stop && tag != tag_id::use && tag != tag_id::defs && tag != tag_id::mask;
}

// The SVG presentation attributes and the property each becomes.
struct svg_attribute {
  uint32_t attribute;
  uint32_t property;
};
constexpr size_t svg_attribute_count = 20;

// Attribute and property ids, looked up once.
struct ids {
  uint32_t a_width, a_height, a_type, a_styleset, a_bgcolor, a_border, a_cellspacing, a_align, a_valign, a_size,
      a_color, a_nowrap, a_face, a_dir, a_text, a_xlink_href, a_alignment_baseline, a_dominant_baseline, a_hspace,
      a_vspace, a_clear, a_noshade, a_background;
  uint32_t margin_top, margin_bottom, margin_left, margin_right, list_style_type, border_style[4], border_width[4], border_color[4], padding[4], width, height,
      float_, background_color, white_space, text_align, vertical_align, border_spacing_x, border_spacing_y, color,
      font_family, font_size, cursor, direction, horizontal_align, clear, transform, background_image, background_repeat;
  svg_attribute svg[svg_attribute_count];

  static const ids& get();
};

// Appends a normal declaration, making the list first when there is none.
void add_declaration(tool::handle<style_prop_list>& out, uint32_t property, const tool::value& v);
// A colour attribute that reads as a colour.
void add_color(const attribute_list& a, uint32_t attribute, uint32_t property, tool::handle<style_prop_list>& out);
// "align" as "text-align".
void add_text_align(const attribute_list& a, tool::handle<style_prop_list>& out);

// A whole decimal number, read in 64 bits and clamped to what a length holds, optionally
// followed by "%"; false for anything else.
struct attribute_number {
  int32_t value = 0;
  bool percent = false;
};
bool read_attribute_number(tool::wchars text, attribute_number& out);
// A size written with the pixels' unit ("22px", as generated markup often has it) without it.
tool::wchars without_pixels_unit(tool::wchars text);
// The attribute as a whole number without "%"; false when absent or not one.
bool read_attribute_integer(const attribute_list& a, uint32_t attribute, int32_t& out);
// A list "type": the list-style-type code, or -1 for a text that names none.
int32_t list_marker_of_type(tool::wchars type);
// A FONT "size", 1 to 7: a plain number clamped, or one relative to the base size 3.
bool font_size_number(tool::wchars text, int32_t& out);

// USE: the SVG mapping over its attributes merged with those of the element its
// "xlink:href" names by "#id", the referenced element's values winning.
void apply_use_attributes(element& e, view* v, context* ctx, tool::handle<style_prop_list>& out);

}  // namespace attribute_styles

}  // namespace html
