// The CSS property table by id. Rows without a handler stay empty and refuse their
// declarations.
#include "html/style/property_rows.h"

#include <array>

#include "html/css/style_bag.h"
#include "html/markup/css_property_names.h"
#include "html/style/keyword_tables.h"
#include "html/style/property_custom.h"
#include "html/style/style.h"

namespace html {

namespace {

using namespace property_custom;

// These accessors capture nothing, so they convert to the plain function pointers a property_row
// stores. The spelled-out reference return type matters: a deduced one would return a copy, and
// writes through the row would miss the style. VELKO_INT(border_style[3]) yields s.border_style[3]
// itself.
#define VELKO_INT(expr) [](style& s) -> int32_t& { return s.expr; }
#define VELKO_LEN(expr) [](style& s) -> length& { return s.expr; }
#define VELKO_COLOR(expr) [](style& s) -> gool::color_ref& { return s.expr; }
// Variadic because a reset body usually holds commas, which would otherwise split it into several
// macro arguments. Inside the body t is the style being reset and f the new one; that t hides the
// table parameter of the same name in the functions below.
#define VELKO_RESET(...) [](style& t, const style& f) { __VA_ARGS__; }

// The table is passed as a function and called by whoever uses the row, so building the rows does
// not itself fetch a keyword table. The set, get and reset pointers stay null; kind and the two
// pointers describe the row completely.
property_row keyword(row_kind kind, const keyword_table& (*table)(), int32_t& (*f)(style&)) {
  property_row r;
  r.kind = kind, r.table = table, r.int_field = f;
  return r;
}
// The kind is an argument because the length kinds share one field type and differ in how a bare
// number is taken.
property_row lengths(row_kind kind, length& (*f)(style&)) {
  property_row r;
  r.kind = kind, r.length_field = f;
  return r;
}
property_row color(gool::color_ref& (*f)(style&)) {
  property_row r;
  r.kind = row_kind::color, r.color_field = f;
  return r;
}
// Shares int_field with the keyword rows but leaves table null, so kind is what tells the two
// apart.
property_row opacity(int32_t& (*f)(style&)) {
  property_row r;
  r.kind = row_kind::opacity, r.int_field = f;
  return r;
}
// Takes lambdas and template instances alike, as long as they capture nothing. Some callers add a
// field pointer to the finished row afterwards; the kind stays custom, so writing still goes
// through set.
property_row custom(bool (*set)(const property_input&), tool::value (*get)(const style&),
                    void (*reset)(style&, const style&)) {
  property_row r;
  r.kind = row_kind::custom, r.set = set, r.get = get, r.reset = reset;
  return r;
}

// The side is a template argument because a reset pointer receives just two styles and has nowhere
// to carry an index. Each instance is its own function, so reset_border_side<3> can be stored in a
// row directly.
template <int side>
void reset_border_side(style& t, const style& f) {
  t.border_width[side] = f.border_width[side];
  t.border_color[side] = f.border_color[side];
  t.border_style[side] = f.border_style[side];
}

constexpr row_kind kw_bool = row_kind::keyword_bool;
constexpr row_kind kw_set = row_kind::keyword_set;
// The digit in len2 and len0 is not a field count: len2 takes bare numbers as dips, len0 leaves
// them as numbers.
constexpr row_kind len2 = row_kind::length_dip;
constexpr row_kind len0 = row_kind::length_number;
constexpr row_kind new_len = row_kind::length_new;

using table_t = std::array<property_row, css_property::builtin_count>;

// The array index is the property id, so a wrong index silently gives one property the behaviour
// of another. Ids 5 and 27 fall in this range but are filled in fill_svg_and_element_rows.
void fill_text_rows(table_t& t) {
  t[0] = keyword(kw_bool, direction_keywords, VELKO_INT(direction));
  t[1] = keyword(kw_bool, display_keywords, VELKO_INT(display));
  t[2] = keyword(kw_bool, visibility_keywords, VELKO_INT(visibility));
  t[3] = keyword(kw_bool, layer_keywords, VELKO_INT(layer));
  // From here on most keyword rows store whatever the table's parser gives, whereas the four rows
  // above keep their earlier value when a word is refused.
  t[4] = keyword(kw_set, clear_keywords, VELKO_INT(clear));
  t[6] = color(VELKO_COLOR(color));
  // The shorthand has no reader, and its reset lists each longhand it covers: family, size,
  // weight, style and line height. The font variant fields are left alone, since row 11 restores
  // them.
  t[7] = custom(set_font, nullptr,
                VELKO_RESET(t.font_family = f.font_family, t.font_size = f.font_size, t.font_weight = f.font_weight,
                            t.font_style = f.font_style, t.line_height = f.line_height));
  t[8] = custom(set_font_family, get_font_family, VELKO_RESET(t.font_family = f.font_family));
  t[9] = lengths(len2, VELKO_LEN(font_size));
  t[10] = keyword(kw_set, font_style_keywords, VELKO_INT(font_style));
  t[11] = custom(set_font_variant, nullptr,
                 VELKO_RESET(t.font_variant_ligatures = f.font_variant_ligatures, t.font_variant_caps = f.font_variant_caps));
  t[12] = custom(set_font_variant_ligatures, nullptr, VELKO_RESET(t.font_variant_ligatures = f.font_variant_ligatures));
  // The setter does the parsing, while the table and field added here let the stored number read
  // back as a word without a getter. This is the shape parsed() builds, plus an explicit reset.
  t[12].table = font_variant_ligatures_keywords, t[12].int_field = VELKO_INT(font_variant_ligatures);
  t[13] = keyword(row_kind::keyword_keep, font_variant_caps_keywords, VELKO_INT(font_variant_caps));
  // The flag stops read-back even though the row has a table and a field that could otherwise
  // serve it.
  t[13].write_only = true;
  t[14] = custom(set_font_weight, get_font_weight, VELKO_RESET(t.font_weight = f.font_weight));
  t[15] = keyword(kw_set, font_rendering_mode_keywords, VELKO_INT(font_rendering_mode));
  t[16] = custom(set_letter_spacing, nullptr, VELKO_RESET(t.letter_spacing = f.letter_spacing));
  // The field pointer gives this custom row a length to read back, as its getter is null.
  t[16].length_field = VELKO_LEN(letter_spacing);
  // A bare number is a multiplier here: a line height of 1.5 means one and a half times, not 1.5
  // dips as it would in the len2 row just below.
  t[17] = lengths(row_kind::length_factor, VELKO_LEN(line_height));
  t[18] = lengths(len2, VELKO_LEN(baseline_shift));
  t[19] = keyword(kw_set, text_align_keywords, VELKO_INT(text_align));
  // Restores line, style, colour and thickness together. The rows for 21 to 24 reach the same four
  // fields one by one, so a field added to the shorthand belongs in this reset too.
  t[20] = custom(set_text_decoration, nullptr,
                 VELKO_RESET(t.text_decoration_line = f.text_decoration_line, t.text_decoration_style = f.text_decoration_style,
                             t.text_decoration_color = f.text_decoration_color,
                             t.text_decoration_thickness = f.text_decoration_thickness));
  t[21] = keyword(kw_set, text_decoration_style_keywords, VELKO_INT(text_decoration_style));
  t[22] = custom(set_text_decoration_line, nullptr, VELKO_RESET(t.text_decoration_line = f.text_decoration_line));
  t[22].table = text_decoration_keywords, t[22].int_field = VELKO_INT(text_decoration_line);
  t[23] = color(VELKO_COLOR(text_decoration_color));
  t[24] = lengths(len2, VELKO_LEN(text_decoration_thickness));
  t[25] = lengths(new_len, VELKO_LEN(text_indent));
  t[26] = keyword(kw_set, text_overflow_keywords, VELKO_INT(text_overflow));
  t[28] = keyword(kw_set, text_transform_keywords, VELKO_INT(text_transform));
  t[29] = keyword(kw_set, white_space_keywords, VELKO_INT(white_space));
  // The overflow_wrap words are stored in the style field called word_wrap, so search for that
  // name when following the value.
  t[31] = keyword(kw_set, overflow_wrap_keywords, VELKO_INT(word_wrap));
  t[32] = keyword(kw_set, word_break_keywords, VELKO_INT(word_break));
  t[33] = custom(set_tab_size, get_tab_size, VELKO_RESET(t.tab_size = f.tab_size));
  t[34] = color(VELKO_COLOR(text_selection_color));
  t[35] = color(VELKO_COLOR(text_selection_background_color));
  t[36] = color(VELKO_COLOR(text_selection_caret_color));
  // Covers the text and background colours of the selection. The caret colour of row 36 is not
  // part of it and survives a reset of this shorthand.
  t[37] = custom(set_text_selection, nullptr,
                 VELKO_RESET(t.text_selection_color = f.text_selection_color,
                             t.text_selection_background_color = f.text_selection_background_color));
  t[38] = keyword(kw_set, content_isolate_keywords, VELKO_INT(content_isolate));
}

// Rows may be assigned in any order, as each has its own index, except where one row copies the
// reset of another (ids 99 and 107). Ids 52 to 71, 110, 111 and 117 to 119 are filled by other
// functions.
void fill_box_rows(table_t& t) {
  // The four limits use length_new, so a value in number mode replaces the whole field, while
  // height and width below go through the converter that reads bare numbers as dips.
  t[39] = lengths(new_len, VELKO_LEN(min_height));
  t[40] = lengths(new_len, VELKO_LEN(min_width));
  t[41] = lengths(new_len, VELKO_LEN(max_height));
  t[42] = lengths(new_len, VELKO_LEN(max_width));
  t[43] = lengths(len2, VELKO_LEN(height));
  t[44] = lengths(len2, VELKO_LEN(width));
  t[45] = custom(set_size, nullptr, VELKO_RESET(t.width = f.width, t.height = f.height));
  t[46] = keyword(kw_set, box_sizing_keywords, VELKO_INT(box_sizing));
  t[47] = keyword(kw_set, clip_box_keywords, VELKO_INT(clip_box));
  t[48] = keyword(kw_set, vertical_align_keywords, VELKO_INT(vertical_align));
  t[49] = keyword(kw_set, vertical_align_keywords, VELKO_INT(content_vertical_align));
  t[50] = keyword(kw_set, text_align_keywords, VELKO_INT(horizontal_align));
  t[51] = keyword(kw_set, text_align_keywords, VELKO_INT(horizontal_align));
  // The four calls are joined by comma operators into one statement, so resetting the border
  // restores width, colour and style of sides 0 to 3, twelve fields in all.
  t[73] = custom(set_border, nullptr, VELKO_RESET(reset_border_side<0>(t, f), reset_border_side<1>(t, f),
                                                  reset_border_side<2>(t, f), reset_border_side<3>(t, f)));
  // Each side takes a shorthand row followed by its colour, style and width. The ids run through
  // the sides in the order 3, 0, 2, 1, so 74 to 77 belong to side 3 and 80 to 83 to side 0. The
  // template argument and the array indices within one group must agree.
  t[74] = custom(set_border_side<3>, nullptr, reset_border_side<3>);
  t[75] = color(VELKO_COLOR(border_color[3]));
  t[76] = keyword(kw_set, border_style_keywords, VELKO_INT(border_style[3]));
  t[77] = lengths(len2, VELKO_LEN(border_width[3]));
  t[80] = custom(set_border_side<0>, nullptr, reset_border_side<0>);
  t[81] = color(VELKO_COLOR(border_color[0]));
  t[82] = keyword(kw_set, border_style_keywords, VELKO_INT(border_style[0]));
  t[83] = lengths(len2, VELKO_LEN(border_width[0]));
  t[84] = custom(set_border_side<2>, nullptr, reset_border_side<2>);
  t[85] = color(VELKO_COLOR(border_color[2]));
  t[86] = keyword(kw_set, border_style_keywords, VELKO_INT(border_style[2]));
  t[87] = lengths(len2, VELKO_LEN(border_width[2]));
  t[89] = custom(set_border_side<1>, nullptr, reset_border_side<1>);
  t[90] = color(VELKO_COLOR(border_color[1]));
  t[91] = keyword(kw_set, border_style_keywords, VELKO_INT(border_style[1]));
  t[92] = lengths(len2, VELKO_LEN(border_width[1]));
  t[78] = keyword(kw_set, border_collapse_keywords, VELKO_INT(border_collapse));
  // The loop body is the single assignment after it. Rows 79, 88 and 93 cut across the sides: each
  // restores one aspect of all four and leaves the other two aspects alone.
  t[79] = custom(set_border_color, nullptr, VELKO_RESET(for (int i = 0; i < 4; ++i) t.border_color[i] = f.border_color[i]));
  t[88] = custom(set_border_style, nullptr, VELKO_RESET(for (int i = 0; i < 4; ++i) t.border_style[i] = f.border_style[i]));
  t[93] = custom(set_border_width, nullptr, VELKO_RESET(for (int i = 0; i < 4; ++i) t.border_width[i] = f.border_width[i]));
  t[94] = custom(set_margin, nullptr, VELKO_RESET(for (int i = 0; i < 4; ++i) t.margin[i] = f.margin[i]));
  // Four consecutive ids map to indices 3, 0, 2, 1, the same side order as the borders above and
  // the padding below. Id 96, for example, is margin[0], not margin[1].
  t[95] = lengths(len2, VELKO_LEN(margin[3]));
  t[96] = lengths(len2, VELKO_LEN(margin[0]));
  t[97] = lengths(len2, VELKO_LEN(margin[2]));
  t[98] = lengths(len2, VELKO_LEN(margin[1]));
  t[99] = custom(set_margin_inline, nullptr, VELKO_RESET(t.margin[0] = f.margin[0], t.margin[2] = f.margin[2]));
  // Copies the pointer stored one line earlier, so row 99 must be filled first; otherwise a null
  // reset would be copied and "initial" would restore nothing. Either row restores margin[0] and
  // margin[2] as a pair.
  t[100] = custom(set_margin_inline_side<true>, nullptr, t[99].reset);
  t[101] = custom(set_margin_inline_side<false>, nullptr, t[99].reset);
  t[102] = custom(set_padding, nullptr, VELKO_RESET(for (int i = 0; i < 4; ++i) t.padding[i] = f.padding[i]));
  t[103] = lengths(len2, VELKO_LEN(padding[3]));
  t[104] = lengths(len2, VELKO_LEN(padding[0]));
  t[105] = lengths(len2, VELKO_LEN(padding[2]));
  t[106] = lengths(len2, VELKO_LEN(padding[1]));
  t[107] = custom(set_padding_inline, nullptr, VELKO_RESET(t.padding[0] = f.padding[0], t.padding[2] = f.padding[2]));
  // As with the margins, this and the next row depend on row 107 being filled already.
  t[108] = custom(set_padding_inline_side<true>, nullptr, t[107].reset);
  t[109] = custom(set_padding_inline_side<false>, nullptr, t[107].reset);
  t[112] = keyword(kw_set, list_style_position_keywords, VELKO_INT(list_style_position));
  t[113] = keyword(kw_set, list_style_type_keywords, VELKO_INT(list_style_type));
  t[114] = color(VELKO_COLOR(list_marker_color));
  t[115] = lengths(len2, VELKO_LEN(list_marker_size));
  t[116] = keyword(kw_set, border_style_keywords, VELKO_INT(list_marker_style));
  t[120] = custom(set_overscroll_behavior, nullptr,
                  VELKO_RESET(t.overscroll_behavior_x = f.overscroll_behavior_x, t.overscroll_behavior_y = f.overscroll_behavior_y));
  t[121] = keyword(kw_set, overscroll_behavior_keywords, VELKO_INT(overscroll_behavior_x));
  t[122] = keyword(kw_set, overscroll_behavior_keywords, VELKO_INT(overscroll_behavior_y));
  // The template flag separates the two cursors: false is the element's cursor here, true the
  // foreground image cursor in row 207.
  t[123] = custom(set_cursor<false>, get_cursor, VELKO_RESET(t.cursor = f.cursor));
  t[124] = color(VELKO_COLOR(outline_color));
  t[125] = lengths(len2, VELKO_LEN(outline_width));
  t[126] = keyword(kw_set, border_style_keywords, VELKO_INT(outline_style));
  t[127] = lengths(len2, VELKO_LEN(outline_offset));
  // Offset is restored along with style, width and colour, but the two outline shifts are not;
  // they have their own shorthand in row 141.
  t[128] = custom(set_outline, nullptr,
                  VELKO_RESET(t.outline_style = f.outline_style, t.outline_width = f.outline_width,
                              t.outline_offset = f.outline_offset, t.outline_color = f.outline_color));
  t[129] = keyword(kw_set, image_rendering_mode_keywords, VELKO_INT(image_rendering));
  t[130] = custom(set_z_index, nullptr, VELKO_RESET(t.z_index = f.z_index));
  // The setter parses the value; this field, with no keyword table beside it, is what reads back.
  t[130].int_field = VELKO_INT(z_index);
  t[131] = keyword(kw_set, position_keywords, VELKO_INT(position));
  t[132] = lengths(len2, VELKO_LEN(left));
  t[133] = lengths(len2, VELKO_LEN(right));
  t[134] = lengths(len2, VELKO_LEN(top));
  t[135] = lengths(len2, VELKO_LEN(bottom));
  t[136] = custom(set_content, get_content, VELKO_RESET(t.content = f.content));
  t[137] = custom(set_border_spacing, nullptr, VELKO_RESET(t.border_spacing_x = f.border_spacing_x, t.border_spacing_y = f.border_spacing_y));
  t[138] = lengths(new_len, VELKO_LEN(border_spacing_x));
  t[139] = lengths(new_len, VELKO_LEN(border_spacing_y));
  t[140] = opacity(VELKO_INT(opacity));
  t[141] = custom(set_outline_shift, nullptr, VELKO_RESET(t.outline_shift_x = f.outline_shift_x, t.outline_shift_y = f.outline_shift_y));
  t[142] = lengths(len2, VELKO_LEN(outline_shift_x));
  t[143] = lengths(len2, VELKO_LEN(outline_shift_y));
}

// Parsed rows that read back through their fields, which are also what "initial" restores.
property_row parsed(bool (*set)(const property_input&), const keyword_table& (*table)(), int32_t& (*int_field)(style&),
                    length& (*length_field)(style&)) {
  // Callers give either an int field, with a table if its values are words, or a length field, and
  // null for the rest. The get and reset pointers stay null, so a property that must restore more
  // than its one field needs a reset assigned afterwards, as rows 118 and 119 do.
  property_row r;
  r.kind = row_kind::custom, r.set = set, r.table = table, r.int_field = int_field, r.length_field = length_field;
  return r;
}

// The background rows (first ids) or their foreground twins.
struct image_layer_ids {
  // The members are property ids, not values. position_side is indexed by position slot rather
  // than by id order, so slot 0 of the background is id 58 and slot 1 is id 57.
  uint32_t attachment, position, position_side[4], repeat, size, width, height, frame;
};
// Filled by position, so swapping two numbers still compiles and exchanges two properties. The
// twins are not a fixed distance apart: 53 pairs with 193, a gap of 140, but 67 pairs with 202, a
// gap of 135. That is why both lists are written out.
constexpr image_layer_ids background_ids{53, 56, {58, 57, 59, 60}, 61, 67, 68, 69, 71};
constexpr image_layer_ids foreground_ids{193, 196, {198, 197, 199, 200}, 201, 202, 203, 204, 206};

// Choosing the layer at compile time keeps the accessor lambdas free of captures. The const
// overload serves the source side of the resets, where the new style is const.
template <bool fg>
image_layer& layer_field(style& s) {
  return fg ? s.foreground : s.background;
}
template <bool fg>
const image_layer& layer_field(const style& s) {
  return fg ? s.foreground : s.background;
}

// The layer has to be a template argument because it ends up inside stored function pointers,
// while the ids can be ordinary data, as they are used just to index the table while it is being
// filled.
template <bool fg>
void fill_image_layer(table_t& t, const image_layer_ids& id) {
  t[id.attachment] = parsed(set_layer_attachment<fg>, image_attachment_keywords,
                            [](style& s) -> int32_t& { return layer_field<fg>(s).attachment; }, nullptr);
  t[id.position] = custom(set_layer_position<fg>, nullptr,
                          VELKO_RESET(for (int i = 0; i < 4; ++i) layer_field<fg>(t).position[i] =
                                          layer_field<fg>(f).position[i]));
  // The four side rows are written out because the slot is a template argument of the setter and a
  // loop variable could not supply it. Slot n writes and reads position[n].
  t[id.position_side[0]] = parsed(set_layer_position_side<fg, 0>, nullptr, nullptr,
                                  [](style& s) -> length& { return layer_field<fg>(s).position[0]; });
  t[id.position_side[1]] = parsed(set_layer_position_side<fg, 1>, nullptr, nullptr,
                                  [](style& s) -> length& { return layer_field<fg>(s).position[1]; });
  t[id.position_side[2]] = parsed(set_layer_position_side<fg, 2>, nullptr, nullptr,
                                  [](style& s) -> length& { return layer_field<fg>(s).position[2]; });
  t[id.position_side[3]] = parsed(set_layer_position_side<fg, 3>, nullptr, nullptr,
                                  [](style& s) -> length& { return layer_field<fg>(s).position[3]; });
  // The reset is null and the value reads through its own getter, so no keyword table is needed.
  // The int field set on the next line names the stored value, as in the parsed rows.
  t[id.repeat] = custom(set_layer_repeat<fg>, get_layer_repeat<fg>, nullptr);
  t[id.repeat].int_field = [](style& s) -> int32_t& { return layer_field<fg>(s).repeat; };
  // One setter template serves three rows: size[0] is the width and size[1] the height, and the
  // shorthand restores both.
  t[id.size] = custom(set_layer_size<fg, layer_size::both>, nullptr,
                      VELKO_RESET(layer_field<fg>(t).size[0] = layer_field<fg>(f).size[0],
                                  layer_field<fg>(t).size[1] = layer_field<fg>(f).size[1]));
  t[id.width] = parsed(set_layer_size<fg, layer_size::width>, nullptr, nullptr,
                       [](style& s) -> length& { return layer_field<fg>(s).size[0]; });
  t[id.height] = parsed(set_layer_size<fg, layer_size::height>, nullptr, nullptr,
                        [](style& s) -> length& { return layer_field<fg>(s).size[1]; });
  t[id.frame] = parsed(set_layer_frame<fg>, nullptr, [](style& s) -> int32_t& { return layer_field<fg>(s).image_frame; },
                       nullptr);
}

// The template covers the rows that have the same form in both layers. Those below are written by
// hand, as they involve style fields outside the layer or the list image.
void fill_image_layer_rows(table_t& t) {
  fill_image_layer<false>(t, background_ids);
  fill_image_layer<true>(t, foreground_ids);
  // Resetting the background colour also restores the gradient, so an earlier gradient does not
  // outlive it. The colour field on the next line is for read-back, the getter being null.
  t[54] = custom(set_background_color, nullptr,
                 VELKO_RESET(t.background_color = f.background_color, t.background_gradient = f.background_gradient));
  t[54].color_field = VELKO_COLOR(background_color);
  // Copies the whole layer, so "initial" on the shorthand also restores members with rows of their
  // own, such as clip (70) and transformation (226). The colour and gradient live outside the
  // layer and have to be named separately.
  t[52] = custom(set_layer_shorthand<false>, nullptr,
                 VELKO_RESET(t.background = f.background, t.background_color = f.background_color,
                             t.background_gradient = f.background_gradient));
  t[55] = custom(set_layer_image<false>, get_background_image, VELKO_RESET(t.background.image = f.background.image));
  t[70] = keyword(kw_set, clip_keywords, VELKO_INT(background.clip));
  t[110] = custom(set_list_style, nullptr,
                  VELKO_RESET(t.list_style_image = f.list_style_image, t.list_style_position = f.list_style_position,
                              t.list_style_type = f.list_style_type));
  t[111] = custom(set_list_style_image, get_list_style_image, VELKO_RESET(t.list_style_image = f.list_style_image));
  t[192] = custom(set_layer_shorthand<true>, nullptr,
                  VELKO_RESET(t.foreground = f.foreground, t.foreground_color = f.foreground_color,
                              t.foreground_gradient = f.foreground_gradient));
  t[195] = custom(set_layer_image<true>, get_foreground_image, VELKO_RESET(t.foreground.image = f.foreground.image));
  t[205] = keyword(kw_set, clip_keywords, VELKO_INT(foreground.clip));
}

// Corner n owns border_radius[2n] and border_radius[2n + 1]. The ids start at corner 1 and end
// with corner 0: row 147 is corner 2 and restores entries 4 and 5, while row 149 restores 0 and 1.
void fill_corner_rows(table_t& t) {
  // Static so that the lambda in the next line can call it without capturing it; a capture would
  // stop that lambda converting to a function pointer.
  static constexpr auto all_radii = VELKO_RESET(for (int i = 0; i < 8; ++i) t.border_radius[i] = f.border_radius[i]);
  // Also restores the border shape, which has its own row at 144, so resetting the radii undoes a
  // shape set earlier.
  t[145] = custom(set_border_radius, nullptr, VELKO_RESET(all_radii(t, f), t.border_shape = f.border_shape));
  t[146] = custom(set_corner_radius<1>, nullptr, VELKO_RESET(t.border_radius[2] = f.border_radius[2], t.border_radius[3] = f.border_radius[3]));
  t[147] = custom(set_corner_radius<2>, nullptr, VELKO_RESET(t.border_radius[4] = f.border_radius[4], t.border_radius[5] = f.border_radius[5]));
  t[148] = custom(set_corner_radius<3>, nullptr, VELKO_RESET(t.border_radius[6] = f.border_radius[6], t.border_radius[7] = f.border_radius[7]));
  t[149] = custom(set_corner_radius<0>, nullptr, VELKO_RESET(t.border_radius[0] = f.border_radius[0], t.border_radius[1] = f.border_radius[1]));
  // The single radii follow the same rotation: ids 150 to 155 are entries 2 to 7, and 156 and 157
  // wrap round to entries 0 and 1.
  t[150] = lengths(len2, VELKO_LEN(border_radius[2]));
  t[151] = lengths(len2, VELKO_LEN(border_radius[3]));
  t[152] = lengths(len2, VELKO_LEN(border_radius[4]));
  t[153] = lengths(len2, VELKO_LEN(border_radius[5]));
  t[154] = lengths(len2, VELKO_LEN(border_radius[6]));
  t[155] = lengths(len2, VELKO_LEN(border_radius[7]));
  t[156] = lengths(len2, VELKO_LEN(border_radius[0]));
  t[157] = lengths(len2, VELKO_LEN(border_radius[1]));
  t[160] = custom(set_transform_origin, nullptr,
                  VELKO_RESET(t.transform_origin_x = f.transform_origin_x, t.transform_origin_y = f.transform_origin_y));
  t[161] = lengths(new_len, VELKO_LEN(transform_origin_x));
  t[162] = lengths(new_len, VELKO_LEN(transform_origin_y));
}

// Takes the remaining rows, including some whose ids lie in the text and box ranges, such as 5, 27
// and 117. No id here is filled by another function, so nothing is overwritten.
void fill_svg_and_element_rows(table_t& t) {
  // A fill is held in three fields, and all of them go back together; restoring the colour alone
  // would leave an old reference or paint in place.
  t[168] = custom(set_fill, nullptr, VELKO_RESET(t.fill = f.fill, t.fill_ref = f.fill_ref, t.fill_paint = f.fill_paint));
  t[168].color_field = VELKO_COLOR(fill);
  t[169] = opacity(VELKO_INT(fill_opacity));
  t[170] = keyword(kw_set, fill_rule_keywords, VELKO_INT(fill_rule));
  t[171] = custom(set_stroke, nullptr, VELKO_RESET(t.stroke = f.stroke, t.stroke_ref = f.stroke_ref));
  t[171].color_field = VELKO_COLOR(stroke);
  // A bare number stays a number here, unlike the border and outline widths, which take it as
  // dips.
  t[172] = lengths(len0, VELKO_LEN(stroke_width));
  t[173] = keyword(kw_set, stroke_linecap_keywords, VELKO_INT(stroke_linecap));
  t[174] = keyword(kw_set, stroke_join_keywords, VELKO_INT(stroke_linejoin));
  t[175] = custom(set_stroke_miterlimit, get_miterlimit, VELKO_RESET(t.stroke_miterlimit = f.stroke_miterlimit));
  t[176] = custom(set_stroke_dasharray, get_stroke_dasharray, VELKO_RESET(t.stroke_dasharray = f.stroke_dasharray));
  t[177] = lengths(new_len, VELKO_LEN(stroke_dashoffset));
  t[178] = opacity(VELKO_INT(stroke_opacity));
  // Stop colour and stop opacity (row 180) have no fields of their own: they use stroke and
  // stroke_opacity, the same storage as rows 171 and 178. A style therefore holds one value for
  // each pair.
  t[179] = custom(set_stop_color, nullptr, VELKO_RESET(t.stroke = f.stroke));
  t[179].color_field = VELKO_COLOR(stroke);
  t[180] = opacity(VELKO_INT(stroke_opacity));
  t[186] = custom(set_flow_rows, get_flow_rows, VELKO_RESET(t.flow_rows = f.flow_rows));
  t[187] = custom(set_flow_columns, get_flow_columns, VELKO_RESET(t.flow_columns = f.flow_columns));
  // False selects the x axis and true the y axis, as in the overflow rows near the end.
  t[189] = custom(set_scroll_manner_axis<false>, get_scroll_manner_x, VELKO_RESET(t.scroll_manner_x = f.scroll_manner_x));
  t[190] = custom(set_scroll_manner_axis<true>, get_scroll_manner_y, VELKO_RESET(t.scroll_manner_y = f.scroll_manner_y));
  t[191] = custom(set_behavior, get_behavior, VELKO_RESET(t.behavior = f.behavior));
  t[194] = color(VELKO_COLOR(foreground_color));
  t[207] = custom(set_cursor<true>, get_foreground_image_cursor, VELKO_RESET(t.foreground_image_cursor = f.foreground_image_cursor));
  t[209] = custom(set_role, get_role, VELKO_RESET(t.role = f.role));
  t[216] = custom(set_animation_name, get_animation_name, VELKO_RESET(t.animation_name = f.animation_name, t.animation_scope = f.animation_scope));
  // Reads back through the getter of row 216, so the shorthand yields what that row does rather
  // than a full list. The play state (row 223) is not among the fields it restores.
  t[215] = custom(set_animation, get_animation_name,
                  VELKO_RESET(t.animation_name = f.animation_name, t.animation_delay = f.animation_delay,
                              t.animation_duration = f.animation_duration,
                              t.animation_iteration_count = f.animation_iteration_count,
                              t.animation_timing_function = f.animation_timing_function,
                              t.animation_fill_mode = f.animation_fill_mode, t.animation_direction = f.animation_direction));
  t[221] = custom(set_animation_timing_function, nullptr, VELKO_RESET(t.animation_timing_function = f.animation_timing_function));
  // The member pointer picks which part of a transition the shared setter and getter work on.
  // These four rows have neither a reset nor a field, so "initial" on one of them restores
  // nothing; row 210 restores the transition as a whole.
  t[211] = custom(set_transition_longhand<&transition_def::delay>, get_transition_longhand<&transition_def::delay>, nullptr);
  t[212] = custom(set_transition_longhand<&transition_def::duration>, get_transition_longhand<&transition_def::duration>, nullptr);
  t[213] = custom(set_transition_longhand<&transition_def::property>, get_transition_longhand<&transition_def::property>, nullptr);
  t[214] = custom(set_transition_longhand<&transition_def::timing>, get_transition_longhand<&transition_def::timing>, nullptr);
  t[217] = custom(set_animation_duration, get_animation_duration, VELKO_RESET(t.animation_duration = f.animation_duration));
  t[218] = custom(set_animation_delay, get_animation_delay, VELKO_RESET(t.animation_delay = f.animation_delay));
  t[219] = custom(set_animation_iteration_count, get_animation_iteration_count,
                  VELKO_RESET(t.animation_iteration_count = f.animation_iteration_count));
  t[220] = keyword(kw_set, animation_direction_keywords, VELKO_INT(animation_direction));
  t[222] = keyword(kw_set, animation_fill_mode_keywords, VELKO_INT(animation_fill_mode));
  t[223] = keyword(kw_set, animation_play_state_keywords, VELKO_INT(animation_play_state));
  // Name and URL describe one prototype, so they are restored together; the context menu row
  // treats its selector and URL the same way.
  t[224] = custom(set_prototype, get_prototype, VELKO_RESET(t.prototype_name = f.prototype_name, t.prototype_url = f.prototype_url));
  t[225] = custom(set_aspect, get_aspect, VELKO_RESET(t.aspects = f.aspects));
  t[228] = custom(set_vertical_scrollbar, get_vertical_scrollbar, VELKO_RESET(t.vertical_scrollbar = f.vertical_scrollbar));
  t[229] = custom(set_horizontal_scrollbar, get_horizontal_scrollbar, VELKO_RESET(t.horizontal_scrollbar = f.horizontal_scrollbar));
  t[230] = custom(set_context_menu, get_context_menu,
                  VELKO_RESET(t.context_menu_selector = f.context_menu_selector, t.context_menu_url = f.context_menu_url));
  t[231] = custom(set_style_set, get_style_set, VELKO_RESET(t.style_set = f.style_set));
  t[232] = custom(set_style_set_base, nullptr, VELKO_RESET(t.style_set_base = f.style_set_base));
  t[233] = keyword(kw_set, appearance_keywords, VELKO_INT(appearance));
  t[234] = keyword(kw_set, pointer_events_keywords, VELKO_INT(pointer_events));
  t[235] = custom(set_hit_margin, get_hit_margin, VELKO_RESET(for (int i = 0; i < 4; ++i) t.hit_margin[i] = f.hit_margin[i]));
  t[236] = custom(set_accept_drop, get_accept_drop, VELKO_RESET(t.accept_drop = f.accept_drop));
  t[242] = custom(set_popup_position, get_popup_position,
                  VELKO_RESET(t.popup_position = f.popup_position, t.popup_position_2 = f.popup_position_2));
  t[245] = custom(set_popup_animation, nullptr, VELKO_RESET(t.popup_animation = f.popup_animation));
  t[246] = keyword(kw_set, popup_attachment_keywords, VELKO_INT(popup_attachment));
  t[247] = custom(set_zoom, get_zoom, VELKO_RESET(t.zoom = f.zoom));
  // The trailing underscore is needed because float is a C++ keyword.
  t[5] = custom(set_float, get_float_, VELKO_RESET(t.float_ = f.float_));
  t[27] = custom(set_shadow<false>, get_text_shadow, VELKO_RESET(t.text_shadow = f.text_shadow));
  t[163] = custom(set_transform, get_transform, VELKO_RESET(t.transforms = f.transforms));
  t[167] = custom(set_shadow<true>, get_box_shadow, VELKO_RESET(t.box_shadow = f.box_shadow));
  t[158] = custom(set_filter<false>, nullptr, VELKO_RESET(t.filter = f.filter));
  t[159] = custom(set_filter<true>, nullptr, VELKO_RESET(t.backdrop_filter = f.backdrop_filter));
  // The transformation has a companion flag, and both must go back: restoring the value alone
  // would leave the flag from the earlier declaration.
  t[226] = custom(set_image_transformation<false>, nullptr,
                  VELKO_RESET(t.background.transformation = f.background.transformation,
                              t.background.transformation_set = f.background.transformation_set));
  t[227] = custom(set_image_transformation<true>, nullptr,
                  VELKO_RESET(t.foreground.transformation = f.foreground.transformation,
                              t.foreground.transformation_set = f.foreground.transformation_set));
  t[210] = custom(set_transition, nullptr, VELKO_RESET(t.transition = f.transition, t.effect = f.effect));
  t[144] = custom(set_border_shape, get_border_shape, VELKO_RESET(t.border_shape = f.border_shape));
  t[185] = custom(set_flow, get_flow, VELKO_RESET(t.flow = f.flow, t.flow_template = f.flow_template));
  t[239] = custom(set_layer_gradient<false>, get_background_gradient, VELKO_RESET(t.background_gradient = f.background_gradient));
  t[240] = custom(set_layer_gradient<true>, get_foreground_gradient, VELKO_RESET(t.foreground_gradient = f.foreground_gradient));
  // The template number picks the property: 0 is before, 1 is after and 2 is inside. Each has its
  // own field and getter.
  t[164] = custom(set_page_break<0>, get_page_break_before, VELKO_RESET(t.page_break_before = f.page_break_before));
  t[165] = custom(set_page_break<1>, get_page_break_after, VELKO_RESET(t.page_break_after = f.page_break_after));
  t[166] = custom(set_page_break<2>, get_page_break_inside, VELKO_RESET(t.page_break_inside = f.page_break_inside));
  // Overflow and scroll manner are restored together here, whereas row 188 restores the manners
  // and leaves overflow as it is.
  t[117] = custom(set_overflow, nullptr,
                  VELKO_RESET(t.overflow_x = f.overflow_x, t.overflow_y = f.overflow_y, t.scroll_manner_x = f.scroll_manner_x,
                              t.scroll_manner_y = f.scroll_manner_y));
  t[118] = parsed(set_overflow_axis<false>, overflow_keywords, VELKO_INT(overflow_x), nullptr);
  // Replaces the null reset left by parsed(), so "initial" on one axis restores that axis's scroll
  // manner as well as its overflow. Reading still goes through the table and the int field.
  t[118].reset = VELKO_RESET(t.overflow_x = f.overflow_x, t.scroll_manner_x = f.scroll_manner_x);
  t[119] = parsed(set_overflow_axis<true>, overflow_keywords, VELKO_INT(overflow_y), nullptr);
  t[119].reset = VELKO_RESET(t.overflow_y = f.overflow_y, t.scroll_manner_y = f.scroll_manner_y);
  t[188] = custom(set_scroll_manner, nullptr, VELKO_RESET(t.scroll_manner_x = f.scroll_manner_x, t.scroll_manner_y = f.scroll_manner_y));
  t[237] = custom(set_draggable, nullptr, VELKO_RESET(t.draggable = f.draggable));
  t[238] = custom(set_drop, nullptr, VELKO_RESET(t.drop = f.drop));
  t[241] = custom(set_mapping, nullptr, VELKO_RESET(t.mapping = f.mapping));
}

#undef VELKO_INT
#undef VELKO_LEN
#undef VELKO_COLOR
#undef VELKO_RESET

// Built on the first call and constant afterwards. The language makes initialization of a local
// static happen once even when threads race to it, and the rows live until the program ends, so
// references to them can be kept.
const table_t& property_table() {
  static const table_t table = [] {
    // Value-initialized, so an id that no fill function touches keeps kind none and null pointers.
    // The array does not check its indices: builtin_count has to exceed 247, the highest id
    // assigned above.
    table_t t{};
    // These five calls could run in any order, since no two of them fill the same id and the
    // copied resets stay within fill_box_rows.
    fill_text_rows(t);
    fill_box_rows(t);
    fill_corner_rows(t);
    fill_image_layer_rows(t);
    fill_svg_and_element_rows(t);
    return t;
  }();
  return table;
}

}  // namespace

// Returns a reference, so the fallback must outlive the call; one static value serves every read
// past the end. With a single declared item, item(0) is that item and item(1) is undefined, so a
// setter can probe for optional parts without checking the length.
const tool::value& property_input::item(size_t i) const {
  static const tool::value undefined;
  return i < items.length ? items[i] : undefined;
}

// The id is unsigned, so one comparison covers the whole invalid range, and builtin_count itself
// already gets the empty row. Callers receive a valid reference either way and recognise an
// unhandled property by kind none.
const property_row& property_row_of(uint32_t id) {
  static const property_row empty;
  return id < css_property::builtin_count ? property_table()[id] : empty;
}

}  // namespace html
