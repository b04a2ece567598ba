// The keyword vocabularies' rows, in the order that decides which keyword a shared number
// prints as. Tables are constant data: nothing to build, so any thread may read them at once.
#include "html/style/keyword_tables.h"

#include <iterator>

namespace html {

namespace {

// Three keywords store 0. The first of them, sub-pixel, must stay ahead of enhanced and scaleable
// to remain the printed name.
constexpr keyword_row font_rendering_mode_rows[] = {{0, u"sub-pixel"}, {1, u"snap-pixel"}, {0, u"enhanced"},
                                                    {0, u"scaleable"}, {1, u"classic"},    {2, u"sub-pixel-scaled"}};
// A bit mask of what is switched off: 1, 2, 4 and 8 for the four no- keywords, and 255 for none,
// which covers all of them. The positive keywords are 0, so in a list each clears every bit
// gathered so far, not just its own counterpart: no-common-ligatures followed by contextual ends
// at 0.
constexpr keyword_row font_variant_ligatures_rows[] = {
    {0, u"normal"},     {255, u"none"},          {0, u"common-ligatures"},        {1, u"no-common-ligatures"},
    {0, u"discretionary-ligatures"}, {2, u"no-discretionary-ligatures"}, {0, u"historical-ligatures"},
    {4, u"no-historical-ligatures"}, {0, u"contextual"}, {8, u"no-contextual"}};
constexpr keyword_row font_variant_caps_rows[] = {{0, u"normal"},          {1, u"small-caps"}, {2, u"all-small-caps"},
                                                  {3, u"petite-caps"},     {4, u"all-petite-caps"}, {5, u"unicase"},
                                                  {6, u"titling-caps"}};
constexpr keyword_row overflow_wrap_rows[] = {{0, u"normal"}, {1, u"break-word"}, {2, u"anywhere"}};
constexpr keyword_row word_break_rows[] = {{0, u"normal"}, {1, u"keep-all"}, {2, u"break-all"}};
constexpr keyword_row text_transform_rows[] = {{0, u"none"}, {1, u"capitalize"}, {2, u"uppercase"}, {3, u"lowercase"}};
// The lines are separate bits so that a list can combine them: underline with line-through is 1 |
// 4 = 5. A new line would need the next free bit, 8, not the next integer.
constexpr keyword_row text_decoration_rows[] = {{0, u"none"}, {1, u"underline"}, {2, u"overline"}, {4, u"line-through"}};
constexpr keyword_row text_decoration_style_rows[] = {
    {0, u"solid"}, {1, u"double"}, {2, u"dotted"}, {3, u"dashed"}, {4, u"wavy"}};
constexpr keyword_row fill_rule_rows[] = {{0, u"nonzero"}, {1, u"evenodd"}};
// Round is 2 and square is 1, against the row order; stroke-linejoin's rows below number round and
// bevel the same way.
constexpr keyword_row stroke_linecap_rows[] = {{0, u"butt"}, {2, u"round"}, {1, u"square"}};
constexpr keyword_row stroke_join_rows[] = {{0, u"miter"}, {2, u"round"}, {1, u"bevel"}};
// Each number has two names. Parsing either gives the same result, so crisp-edges cannot be told
// from default once stored, nor auto from optimize-quality.
constexpr keyword_row image_rendering_mode_rows[] = {{0, u"default"},         {0, u"crisp-edges"}, {1, u"optimize-speed"},
                                                     {1, u"pixelated"},       {2, u"optimize-quality"}, {2, u"auto"}};
constexpr keyword_row list_style_position_rows[] = {{0, u"outside"}, {1, u"inside"}};
constexpr keyword_row pointer_events_rows[] = {{0, u"auto"}, {1, u"none"}};
constexpr keyword_row image_attachment_rows[] = {{0, u"scroll"}, {1, u"fixed"}, {2, u"local"}};
// The box names recur in the next two tables with other numbers: content-box is 3 here, 0 in
// box-sizing and 1 in clip-box. A stored number must not be carried from one of these properties
// to another without mapping it.
constexpr keyword_row clip_rows[] = {
    {0, u"border-box"}, {1, u"padding-box"}, {2, u"margin-box"}, {3, u"content-box"}, {4, u"hit-margin-box"}};
constexpr keyword_row box_sizing_rows[] = {{0, u"content-box"}, {1, u"padding-box"}, {2, u"border-box"}};
constexpr keyword_row clip_box_rows[] = {{0, u"default"},    {1, u"content-box"}, {2, u"padding-box"},
                                         {3, u"border-box"}, {4, u"margin-box"},  {5, u"hit-margin-box"}};
// The row-group, header-group and footer-group keywords all store 8 along with table-body, so the
// stored number does not keep which of them was written.
constexpr keyword_row display_rows[] = {
    {0, u"none"},          {3, u"block"},        {1, u"inline"},          {2, u"inline-block"},
    {5, u"list-item"},     {4, u"contents"},     {6, u"table"},           {7, u"inline-table"},
    {9, u"table-row"},     {10, u"table-cell"},  {8, u"table-body"},      {8, u"table-row-group"},
    {8, u"table-header-group"}, {8, u"table-footer-group"}};
constexpr keyword_row visibility_rows[] = {{0, u"visible"}, {1, u"hidden"}, {2, u"collapse"}, {3, u"none"}};
// before and after are synonyms of left and right, and both equals left | right (1 | 2 = 3).
constexpr keyword_row clear_rows[] = {{0, u"none"}, {1, u"left"}, {2, u"right"}, {3, u"both"}, {1, u"before"}, {2, u"after"}};
// The -1 of none is an ordinary stored number, distinct from the not-set and inherit markers,
// which sit at the very bottom of the int32_t range. Code that tests for a negative number would
// not be testing for a marker.
constexpr keyword_row overflow_rows[] = {{0, u"visible"}, {-1, u"none"},         {1, u"hidden"},          {2, u"scroll"},
                                         {3, u"auto"},    {4, u"hidden-scroll"}, {5, u"scroll-indicator"}};
constexpr keyword_row overscroll_behavior_rows[] = {{0, u"auto"}, {2, u"none"}, {1, u"contain"}};
constexpr keyword_row text_overflow_rows[] = {{0, u"clip"}, {1, u"ellipsis"}, {2, u"path-ellipsis"}};
constexpr keyword_row position_rows[] = {
    {0, u"static"}, {1, u"relative"}, {2, u"absolute"}, {3, u"fixed"}, {4, u"popup"}};
constexpr keyword_row border_collapse_rows[] = {{0, u"separate"}, {1, u"collapse"}};
constexpr keyword_row animation_fill_mode_rows[] = {{0, u"none"}, {1, u"forwards"}, {2, u"backwards"}, {3, u"both"}};
constexpr keyword_row animation_direction_rows[] = {
    {0, u"normal"}, {1, u"reverse"}, {2, u"alternate"}, {3, u"alternate-reverse"}};
constexpr keyword_row animation_play_state_rows[] = {{0, u"running"}, {1, u"paused"}};
constexpr keyword_row layer_rows[] = {{0, u"auto"}, {1, u"force"}, {2, u"disable"}};
// The hyphenated spellings come last, so 1 and 3 print as nowrap and prewrap.
constexpr keyword_row white_space_rows[] = {{0, u"normal"},  {1, u"nowrap"},  {2, u"pre"},
                                            {3, u"prewrap"}, {1, u"no-wrap"}, {3, u"pre-wrap"}};
constexpr keyword_row direction_rows[] = {{0, u"ltr"}, {1, u"rtl"}, {2, u"ttb"}};
// The numbers skip 10: index is 9 and tree-line is 11.
constexpr keyword_row list_style_type_rows[] = {
    {0, u"none"},        {1, u"disc"},        {2, u"circle"},      {3, u"square"},      {4, u"decimal"}, {5, u"lower-roman"},
    {6, u"upper-roman"}, {7, u"lower-alpha"}, {8, u"upper-alpha"}, {9, u"index"},       {11, u"tree-line"}};
constexpr keyword_row border_style_rows[] = {
    {0, u"none"},  {1, u"solid"},  {4, u"double"}, {2, u"dotted"}, {3, u"dashed"},      {5, u"groove"},
    {6, u"ridge"}, {7, u"inset"},  {8, u"outset"}, {9, u"glow"},   {10, u"nwse-hatch"}, {11, u"nesw-hatch"}};
constexpr keyword_row vertical_align_rows[] = {
    {0, u"auto"},     {1, u"top"},      {2, u"middle"},      {3, u"bottom"},     {4, u"sub"},
    {5, u"super"},    {6, u"baseline"}, {7, u"text-top"},    {8, u"text-bottom"}, {9, u"text-middle"}};
// Center is 2 and right is 3, the reverse of their order in the rows.
constexpr keyword_row text_align_rows[] = {{0, u"auto"},    {1, u"left"},  {3, u"right"}, {2, u"center"},
                                           {4, u"justify"}, {5, u"start"}, {6, u"end"}};
constexpr keyword_row float_rows[] = {{0, u"none"}, {1, u"left"}, {2, u"right"}};
// Numbers run clockwise from 1 to 12, while the bottom and left rows are listed against that
// direction: bottom-left is 9 and bottom-right 7, left-top is 12 and left-bottom 10. Zero belongs
// to no keyword.
constexpr keyword_row popup_attachment_rows[] = {
    {1, u"top-left"},     {2, u"top-center"},    {3, u"top-right"},   {4, u"right-top"},
    {5, u"right-middle"}, {6, u"right-bottom"},  {9, u"bottom-left"}, {8, u"bottom-center"},
    {7, u"bottom-right"}, {12, u"left-top"},     {11, u"left-middle"}, {10, u"left-bottom"}};

// The window's and the popups' own vocabularies.
constexpr keyword_row window_corners_rows[] = {{0, u"default"}, {1, u"not-round"}, {2, u"round-small"}, {3, u"round"}};
// The non-zero numbers are separate bits, so a tone, ultra and a source can be held in one
// integer: dark, ultra and source-desktop together are 2 | 16 | 512 = 530. The word parser
// generated below reads one keyword at a time and does no combining.
constexpr keyword_row blur_behind_rows[] = {{0, u"none"},        {2, u"dark"},             {1, u"light"},
                                            {16, u"ultra"},      {0, u"source-auto"},      {256, u"source-windows"},
                                            {512, u"source-desktop"}};
constexpr keyword_row animation_axis_rows[] = {{0, u"vertical"}, {1, u"horizontal"}};
constexpr keyword_row animation_heading_rows[] = {{0, u"start-to-end"}, {1, u"end-to-start"}};
constexpr keyword_row animation_type_rows[] = {{0, u"none"}, {1, u"blend"}, {2, u"inflate"}, {3, u"slide"}, {4, u"roll"}};

// Flags of one item of a flag list: inherit, unset as the not-set marker, or a keyword's
// number; false for an item that is skipped.
bool keyword_flag_of(const keyword_table& table, const tool::value& item, int32_t& v) {
  // Set before the test so that the caller's uninitialised variable has a defined value on every
  // path. A true result can still leave this marker in v, when the item is unset.
  v = keyword_marker::not_set;
  return !item.is_undefined() && parse_keyword_value(table, v, item);
}

// The field is input as well as output: flags it already holds survive unless a zero keyword
// appears. With text-decoration, a field of 2 and the item underline give 3; the items none,
// underline give 0 and then 1, dropping the old 2.
bool parse_flag_list(const keyword_table& table, int32_t& field, tool::slice<tool::value> items) {
  int32_t acc = keyword_marker::not_set;
  bool counted = false;
  for (const tool::value& item : items) {
    int32_t v;
    // An item that is not understood is passed over without ending the list or undoing earlier
    // writes: underline, an unknown word, overline still gives 3 on a not-set field.
    if (!keyword_flag_of(table, item, v)) continue;
    // The not-set marker has the sign bit set, so it is replaced by 0 before the or; otherwise
    // that bit would leak into the flags. An unset item leaves the accumulated flags as they are.
    if (v != keyword_marker::not_set) acc = v == 0 ? 0 : (acc == keyword_marker::not_set ? 0 : acc) | v;
    // The field is rewritten after each item, so a zero keyword wipes it at once and later
    // keywords build on 0. While only unset items have been seen, the field is not touched.
    if (acc != keyword_marker::not_set) field = acc == 0 ? 0 : acc | (field == keyword_marker::not_set ? 0 : field);
    // An unset item counts too, so true does not mean that the field changed.
    counted = true;
  }
  return counted;
}

}  // namespace

// Generates the four functions of one vocabulary from its rows array. The table is a
// function-local constant, so there is one object per vocabulary, and its address can serve as the
// identity that enumeration values are checked against. The id is only ever pasted into longer
// names, which is why float works although it is a C++ keyword. The header undefines its
// one-parameter macro of the same name, so this two-parameter one does not clash.
#define VELKO_KEYWORD_VOCABULARY(id, registered)                                                           \
  const keyword_table& id##_keywords() {                                                                 \
    static constexpr keyword_table table{{id##_rows, std::size(id##_rows)}, registered};                 \
    return table;                                                                                        \
  }                                                                                                      \
  bool parse_##id(int32_t& out, tool::wchars word) { return parse_keyword(out, word, id##_keywords().rows()); } \
  bool parse_##id##_value(int32_t& out, const tool::value& v) { return parse_keyword_value(id##_keywords(), out, v); } \
  int32_t id##_from_value(const tool::value& v) { return keyword_from_value(id##_keywords(), v); }

// Each use needs a rows array named id_rows above and a matching use in the header. This one
// yields font_rendering_mode_keywords, parse_font_rendering_mode, parse_font_rendering_mode_value
// and font_rendering_mode_from_value; parsing "Classic" stores 1.
VELKO_KEYWORD_VOCABULARY(font_rendering_mode, u"font-rendering-mode")
VELKO_KEYWORD_VOCABULARY(font_variant_ligatures, u"font-variant-ligatures")
VELKO_KEYWORD_VOCABULARY(font_variant_caps, u"font-variant-caps")
VELKO_KEYWORD_VOCABULARY(overflow_wrap, u"overflow-wrap")
VELKO_KEYWORD_VOCABULARY(word_break, u"word-break")
VELKO_KEYWORD_VOCABULARY(text_transform, u"text-tranform")
VELKO_KEYWORD_VOCABULARY(text_decoration, u"text-decoration")
VELKO_KEYWORD_VOCABULARY(text_decoration_style, u"text-decoration-style")
VELKO_KEYWORD_VOCABULARY(fill_rule, u"fill-rule")
VELKO_KEYWORD_VOCABULARY(stroke_linecap, u"stroke-linecap")
VELKO_KEYWORD_VOCABULARY(stroke_join, u"stroke-join")
VELKO_KEYWORD_VOCABULARY(image_rendering_mode, u"image-rendering-mode")
VELKO_KEYWORD_VOCABULARY(list_style_position, u"list-style-position")
VELKO_KEYWORD_VOCABULARY(pointer_events, u"pointer-events")
VELKO_KEYWORD_VOCABULARY(image_attachment, u"image-attachment")
VELKO_KEYWORD_VOCABULARY(clip, u"clip")
VELKO_KEYWORD_VOCABULARY(box_sizing, u"box-sizing")
VELKO_KEYWORD_VOCABULARY(clip_box, u"clip-box")
VELKO_KEYWORD_VOCABULARY(display, u"display")
VELKO_KEYWORD_VOCABULARY(visibility, u"visibility")
VELKO_KEYWORD_VOCABULARY(clear, u"clear")
VELKO_KEYWORD_VOCABULARY(overflow, u"overflow")
VELKO_KEYWORD_VOCABULARY(overscroll_behavior, u"overscroll-behavior")
VELKO_KEYWORD_VOCABULARY(text_overflow, u"text-overflow")
VELKO_KEYWORD_VOCABULARY(position, u"position")
VELKO_KEYWORD_VOCABULARY(border_collapse, u"border-collapse")
VELKO_KEYWORD_VOCABULARY(animation_fill_mode, u"animation-fill-mode")
VELKO_KEYWORD_VOCABULARY(animation_direction, u"animation-direction")
VELKO_KEYWORD_VOCABULARY(animation_play_state, u"animation-play-state")
VELKO_KEYWORD_VOCABULARY(layer, u"layer")
VELKO_KEYWORD_VOCABULARY(white_space, u"white-space")
VELKO_KEYWORD_VOCABULARY(direction, u"direction")
VELKO_KEYWORD_VOCABULARY(list_style_type, u"list-style-type")
VELKO_KEYWORD_VOCABULARY(border_style, u"border-style")
VELKO_KEYWORD_VOCABULARY(vertical_align, u"vertical-align")
VELKO_KEYWORD_VOCABULARY(text_align, u"text-align")
VELKO_KEYWORD_VOCABULARY(float, u"float")
VELKO_KEYWORD_VOCABULARY(popup_attachment, u"popup-attachment")
VELKO_KEYWORD_VOCABULARY(window_corners, u"window-corners")
VELKO_KEYWORD_VOCABULARY(blur_behind, u"blur-behind")
VELKO_KEYWORD_VOCABULARY(animation_axis, u"animation-axis")
VELKO_KEYWORD_VOCABULARY(animation_heading, u"animation-heading")
VELKO_KEYWORD_VOCABULARY(animation_type, u"animation-type")

#undef VELKO_KEYWORD_VOCABULARY

tool::value display_to_value(int32_t n) { return keyword_to_value(display_keywords(), n); }
tool::value clip_to_value(int32_t n) { return keyword_to_value(clip_keywords(), n); }
// The number is wrapped whole, not split into flags: 5 becomes one enumeration value of 5, not a
// list of underline and line-through.
tool::value text_decoration_to_value(int32_t n) { return keyword_to_value(text_decoration_keywords(), n); }
tool::value image_attachment_to_value(int32_t n) { return keyword_to_value(image_attachment_keywords(), n); }

// Merges into what the field holds, unlike parse_text_decoration_value, which reads a single value
// and replaces its output. The caller must start with the not-set marker or with flags it wants to
// keep.
bool parse_text_decoration_line_value(int32_t& field, tool::slice<tool::value> items) {
  return parse_flag_list(text_decoration_keywords(), field, items);
}
// The same merging over the switched-off bits: normal, no-contextual gives 8, and none,
// no-contextual stays at 255.
bool parse_font_variant_ligatures_value(int32_t& field, tool::slice<tool::value> items) {
  return parse_flag_list(font_variant_ligatures_keywords(), field, items);
}

}  // namespace html
