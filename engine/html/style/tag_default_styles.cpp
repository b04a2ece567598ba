// The per-tag default declarations as one constant table: first the declarations of each tag
// kind, then those of single tags, appended in table order so that a tag's own declaration
// overrides its kind's. Values are built once, in the forms a style sheet would declare them.
#include "html/style/tag_default_styles.h"

#include <initializer_list>

#include "gool/color.h"
#include "html/css/keyword_values.h"
#include "html/markup/css_property_names.h"
#include "html/markup/tags.h"
#include "html/style/keyword_table.h"
#include "html/style/keyword_tables.h"
#include "html/style/style_prop_list.h"
#include "html/style/style_values.h"
#include "tool/containers/array.h"

namespace html {

// The table's vocabulary, in a namespace of its own so that its short names stay its own.
namespace tag_default_table {

using tool::value;

// Says which fields of a default_value count and which branch of default_to_value turns it into a
// declared value. A new kind needs a branch there too. The kind none also has a second job: as the
// second value of a declaration it means there is no second value.
enum class default_kind : uint8_t {
  none, word, code, length, length_keyword, integer, real, symbol, text, inherit, currentcolor, system_color, rgb, repeat
};

// One declared value: a keyword of a table (by word or by code), a length, a number, a text or
// a colour.
struct default_value {
  // A default_value made from empty braces has this kind, and default_to_value turns it into an
  // empty value.
  default_kind kind = default_kind::none;
  // Held as a function, not as a table, so the constexpr builders never touch a keyword table. It
  // is called only when the value is built. Only the kinds word and code set it, and for both it
  // must not be null.
  const keyword_table& (*table)() = nullptr;
  // Points at a string literal and is not copied, so the text must live as long as the table. Used
  // by the kinds word, symbol and text.
  const char16_t* word = nullptr;
  // Holds every numeric payload: lengths and reals as they are, and also keyword codes, integers,
  // colour offsets and packed rgb. A double represents each 32-bit integer exactly, so the casts
  // back to int32_t or uint32_t in default_to_value lose nothing.
  double number = 0;
  // Read only for the kind length; it is handed to make_length together with the number.
  uint32_t unit = 0;
};

// One property with one or two values. The name is plain text here and is looked up each time the
// declaration is added to a list.
struct default_declaration {
  const char* property;
  default_value value;
  // Left out in nearly every row. The margin of BLOCKQUOTE uses it, and add_default_declarations
  // then passes both values on together in this order.
  default_value second = {};  // a second value of the same declaration
};

// Keeps the word as it is; its code is found by default_keyword_code when the value is built.
constexpr default_value kw(const keyword_table& (*t)(), const char16_t* w) { return {default_kind::word, t, w}; }
// For a keyword given by number, as image_flow needs for a layout without a word. The number skips
// parse_keyword and goes straight to keyword_to_value, so it must already be a code of that table.
constexpr default_value code(const keyword_table& (*t)(), int32_t n) { return {default_kind::code, t, nullptr, double(n)}; }
constexpr default_value em(double n) { return {default_kind::length, nullptr, nullptr, n, value::unit_em}; }
constexpr default_value dip(double n) { return {default_kind::length, nullptr, nullptr, n, value::unit_dip}; }
constexpr default_value px(double n) { return {default_kind::length, nullptr, nullptr, n, value::unit_px}; }
constexpr default_value percent(double n) { return {default_kind::length, nullptr, nullptr, n, value::unit_percent}; }
constexpr default_value flex1 = {default_kind::length, nullptr, nullptr, 1, value::unit_flex};
// Takes the code of a length keyword, not a length: the number reaches make_length_keyword and no
// unit is involved.
constexpr default_value length_keyword(int32_t n) { return {default_kind::length_keyword, nullptr, nullptr, double(n)}; }
constexpr default_value auto_length = length_keyword(11);
constexpr default_value min_content = length_keyword(14);
constexpr default_value max_content = length_keyword(15);
constexpr default_value contain = length_keyword(18);
constexpr default_value integer(int32_t n) { return {default_kind::integer, nullptr, nullptr, double(n)}; }
constexpr default_value real(double n) { return {default_kind::real, nullptr, nullptr, n}; }
// Passes the word on as a symbol without looking it up in any table. Rows differ in which form
// they use for the same property: "flow" is a symbol for the kind of table rows but a flow_names
// keyword for TEXT.
constexpr default_value symbol(const char16_t* w) { return {default_kind::symbol, nullptr, w}; }
constexpr default_value text(const char16_t* w) { return {default_kind::text, nullptr, w}; }
constexpr default_value inherit = {default_kind::inherit};
constexpr default_value currentcolor = {default_kind::currentcolor};
// The number is an offset that default_to_value adds to gool::color_unset, not a packed colour.
constexpr default_value system_color(int32_t n) { return {default_kind::system_color, nullptr, nullptr, double(n)}; }
// Packs the channels into one number, red highest: rgb(252, 252, 147) becomes 0xFCFC93, or
// 16579731. Each channel must lie in 0..255, otherwise its bits would run into the neighbouring
// channel.
constexpr default_value rgb(int r, int g, int b) { return {default_kind::rgb, nullptr, nullptr, double(r << 16 | g << 8 | b)}; }
constexpr default_value no_repeat = {default_kind::repeat, nullptr, nullptr, double(repeat::no_repeat)};
constexpr default_value bold = integer(700);
constexpr default_value monospace = text(u"monospace");
// The image layout of IMG, PICTURE and ICON has no word of its own in the flow table.
constexpr default_value image_flow = code(flow_names, 15);

// Gives the display table a short name with the function type that kw expects, since many rows
// below use it.
const keyword_table& display() { return display_keywords(); }

// The declarations shared by all tags of one kind. The kind is compared with what tag_kind answers
// for a tag.
struct kind_defaults {
  int32_t kind;
  std::initializer_list<default_declaration> declarations;
};

// One row can serve several tags, each of which receives the same declarations in its own list.
struct tag_defaults {
  std::initializer_list<const char*> tags;
  std::initializer_list<default_declaration> declarations;
};

// One row per kind: apply_tag_kind_defaults stops at the first match, so a second row for the same
// kind would never be read. A kind without a row adds nothing to the lists of its tags.
const kind_defaults kind_declarations[] = {
    {tag::kind_new, {{"display", kw(display, u"contents")}}},
    {tag::kind_replaced, {{"display", kw(display, u"inline-block")}, {"width", max_content}}},
    {tag::kind_block, {{"display", kw(display, u"block")}}},
    {tag::kind_inline, {{"display", kw(display, u"inline")}}},
    {tag::kind_table, {{"display", kw(display, u"table")}}},
    {tag::kind_row_group, {{"display", kw(display, u"table-body")}, {"flow", symbol(u"table-body")}}},
    {tag::kind_row, {{"display", kw(display, u"table-row")}, {"flow", symbol(u"table-row")}}},
    {tag::kind_cell, {{"display", kw(display, u"table-cell")}}},
    {tag::kind_out_of_flow, {{"display", kw(display, u"none")}}},
};

// Used both by the row of G, RECT and the other shapes and by apply_shape_defaults, so a change
// here reaches both. It must stay above tag_declarations, whose row copies this list; the copy
// shares the same elements. Here fill-opacity starts at 1, whereas PATH inherits it.
const std::initializer_list<default_declaration> shape_defaults = {
    {"flow", symbol(u"svg-element")}, {"fill", inherit}, {"fill-opacity", real(1.0)}, {"fill-rule", inherit},
    {"stroke", inherit},
};

// Unlike the kinds, a tag may appear in more than one row: build_default_tag_styles walks all
// rows, and a later row is added after an earlier one. TEMPLATE shows why the kind comes first, as
// its display of none has to win over whatever its kind declared.
const tag_defaults tag_declarations[] = {
    {{"B", "STRONG"}, {{"font-weight", bold}}},
    {{"I", "EM", "DFN", "CITE"}, {{"font-style", kw(font_style_keywords, u"italic")}}},
    {{"BR"}, {{"display", kw(display, u"inline")}}},
    {{"NOBR"}, {{"white-space", kw(white_space_keywords, u"nowrap")}}},
    {{"SUB"}, {{"vertical-align", kw(vertical_align_keywords, u"sub")}, {"font-size", em(0.83)}}},
    {{"SUP"}, {{"vertical-align", kw(vertical_align_keywords, u"super")}, {"font-size", em(0.83)}}},
    {{"TT", "CODE", "SAMP", "KBD"}, {{"font-family", monospace}}},
    {{"S", "STRIKE", "DEL"}, {{"text-decoration-line", kw(text_decoration_keywords, u"line-through")}}},
    {{"MARK"}, {{"background-color", rgb(252, 252, 147)}}},
    {{"U", "INS"}, {{"text-decoration-line", kw(text_decoration_keywords, u"underline")}}},
    {{"BIG"}, {{"font-size", em(1.17)}}},
    {{"SMALL"}, {{"font-size", em(0.83)}}},
    {{"PRE"},
     {{"font-family", monospace},
      {"margin-top", em(1)},
      {"margin-bottom", em(1)},
      {"white-space", kw(white_space_keywords, u"pre")}}},
    {{"STYLE"}, {{"white-space", kw(white_space_keywords, u"pre")}, {"behavior", symbol(u"style-bag")}}},
    {{"SCRIPT"}, {{"white-space", kw(white_space_keywords, u"pre")}}},
    {{"P"}, {{"margin-top", em(1)}, {"margin-bottom", em(1)}}},
    {{"IMG", "PICTURE"},
     {{"width", auto_length},
      {"height", auto_length},
      {"flow", image_flow},
      {"foreground-repeat", no_repeat},
      {"foreground-clip", kw(clip_keywords, u"content-box")},
      {"foreground-position-top", percent(50)},
      {"foreground-position-left", percent(50)},
      {"foreground-width", percent(100)},
      {"foreground-height", percent(100)}}},
    {{"ICON"},
     {{"width", em(1.2)},
      {"height", em(1.2)},
      {"flow", image_flow},
      {"foreground-repeat", no_repeat},
      {"foreground-clip", kw(clip_keywords, u"content-box")},
      {"foreground-position-top", percent(50)},
      {"foreground-position-left", percent(50)},
      {"foreground-width", contain},
      {"foreground-height", contain},
      {"fill", currentcolor},
      {"vertical-align", kw(vertical_align_keywords, u"middle")}}},
    {{"POPUP"}, {{"background-color", rgb(255, 255, 255)}, {"display", kw(display, u"none")}}},
    {{"TEXT"}, {{"flow", kw(flow_names, u"text")}}},
    {{"CENTER"}, {{"text-align", kw(text_align_keywords, u"center")}}},
    {{"H1"}, {{"margin-top", em(0.67)}, {"margin-bottom", em(0.67)}, {"font-size", em(2)}, {"font-weight", bold}}},
    {{"H2"}, {{"margin-top", em(0.83)}, {"margin-bottom", em(0.83)}, {"font-size", em(1.5)}, {"font-weight", bold}}},
    {{"H3"}, {{"margin-top", em(1)}, {"margin-bottom", em(1)}, {"font-size", em(1.17)}, {"font-weight", bold}}},
    {{"H4"}, {{"margin-top", em(1.33)}, {"margin-bottom", em(1.33)}, {"font-size", em(1)}, {"font-weight", bold}}},
    {{"H5"}, {{"margin-top", em(1.67)}, {"margin-bottom", em(1.67)}, {"font-size", em(0.83)}, {"font-weight", bold}}},
    {{"H6"}, {{"margin-top", em(2.33)}, {"margin-bottom", em(2.33)}, {"font-size", em(0.67)}, {"font-weight", bold}}},
    {{"HR"},
     {{"margin-top", dip(6)},
      {"margin-bottom", dip(6)},
      {"height", dip(0)},
      {"border-top-width", dip(1)},
      {"border-bottom-width", dip(1)},
      {"border-top-style", kw(border_style_keywords, u"solid")},
      {"border-bottom-style", kw(border_style_keywords, u"solid")},
      {"border-top-color", system_color(16)},
      {"border-bottom-color", system_color(22)}}},
    {{"BODY"}, {{"margin", dip(8)}, {"overflow", code(overflow_keywords, -1)}, {"width", flex1}, {"height", flex1}}},
    {{"HTML"},
     {{"color", system_color(8)},
      {"size", flex1},
      {"background-color", system_color(5)},
      {"text-selection-color", system_color(14)},
      {"text-selection-background-color", system_color(13)},
      {"clear", kw(clear_keywords, u"both")}}},
    {{"FRAME", "IFRAME"}, {{"flow", kw(flow_names, u"vertical")}, {"behavior", symbol(u"frame")}}},
    {{"FRAMESET"}, {{"overflow", kw(overflow_keywords, u"hidden")}, {"behavior", symbol(u"frame-set")}}},
    {{"TOOLBAR"}, {{"flow", kw(flow_names, u"horizontal")}, {"background-color", system_color(15)}}},
    {{"TABLE"},
     {{"border-color", system_color(22)},
      {"border-style", kw(border_style_keywords, u"solid")},
      {"border-width", dip(0)},
      {"width", auto_length},
      {"border-spacing", dip(2)},
      {"padding", dip(2)},
      {"overflow", code(overflow_keywords, -1)}}},
    {{"TBODY", "THEAD", "TFOOT"}, {{"width", flex1}, {"overflow", code(overflow_keywords, -1)}, {"border-collapse", inherit}}},
    {{"TR"}, {{"border-collapse", inherit}}},
    {{"TD", "TH"},
     {{"border-color", system_color(22)},
      {"border-style", kw(border_style_keywords, u"solid")},
      {"border-width", dip(0)},
      {"vertical-align", kw(vertical_align_keywords, u"middle")},
      {"overflow", code(overflow_keywords, -1)},
      {"border-collapse", inherit}}},
    {{"CAPTION"}, {{"width", auto_length}}},
    {{"BLOCKQUOTE"}, {{"margin", em(1), em(2)}}},
    {{"UL"},
     {{"margin-top", em(1)},
      {"margin-bottom", em(1)},
      {"padding-left", em(2)},
      {"list-style-type", kw(list_style_type_keywords, u"disc")}}},
    {{"OL"},
     {{"margin-top", em(1)},
      {"margin-bottom", em(1)},
      {"padding-left", em(2)},
      {"list-style-type", kw(list_style_type_keywords, u"decimal")}}},
    {{"LI"}, {{"display", kw(display, u"list-item")}}},
    {{"DL"}, {{"margin-top", em(1)}, {"margin-bottom", em(1)}}},
    {{"DD"}, {{"padding-left", em(2)}}},
    {{"DIR", "MENU"}, {{"margin-top", em(1)}, {"margin-bottom", em(1)}, {"padding-left", em(2)}}},
    {{"TEMPLATE"}, {{"display", kw(display, u"none")}, {"visibility", kw(visibility_keywords, u"none")}}},
    {{"REACTOR"}, {{"behavior", symbol(u"reactor")}, {"white-space", kw(white_space_keywords, u"pre")}}},
    {{"COMPONENT"}, {{"behavior", symbol(u"reactor")}}},
    {{"INPUT", "SELECT", "TEXTAREA"}, {{"width", min_content}}},
    {{"DETAILS"}, {{"behavior", symbol(u"details")}}},
    {{"SUMMARY"}, {{"behavior", symbol(u"button")}}},
    {{"OUTPUT"}, {{"behavior", symbol(u"output")}, {"width", max_content}, {"height", em(1.2)}}},
    {{"::before", "::after"}, {{"text-decoration-style", inherit}}},
    {{"::marker"}, {{"flow", kw(flow_names, u"text")}, {"display", kw(display, u"block")}}},
    {{"::shade"}, {{"display", kw(display, u"block")}}},
    {{"HTMLAREA"}, {{"behavior", symbol(u"htmlarea")}}},
    {{"LABEL"}, {{"behavior", symbol(u"label")}}},
    {{"VIDEO"},
     {{"behavior", symbol(u"video")},
      {"foreground-repeat", no_repeat},
      {"foreground-clip", kw(clip_keywords, u"content-box")},
      {"foreground-position-top", percent(50)},
      {"foreground-position-left", percent(50)},
      {"foreground-width", contain},
      {"foreground-height", contain}}},
    {{"CANVAS"},
     {{"behavior", symbol(u"graphics")},
      // The canvas's own size unless the attributes or the style set one.
      {"width", auto_length},
      {"height", auto_length},
      {"stroke-width", px(1)},
      {"stroke", rgb(0, 0, 0)},
      {"fill", rgb(0, 0, 0)},
      {"layer", kw(layer_keywords, u"disable")}}},
    {{"PAGEFRAME"}, {{"behavior", symbol(u"page-content-box")}}},
    {{"PAGEBOX"}, {{"behavior", symbol(u"page-box")}}},
    {{"SVG"},
     {{"size", auto_length},
      {"flow", kw(flow_names, u"svg")},
      {"overflow", kw(overflow_keywords, u"hidden")},
      {"font-rendering-mode", kw(font_rendering_mode_keywords, u"sub-pixel-scaled")}}},
    {{"G", "RECT", "CIRCLE", "ELLIPSE", "LINE", "POLYLINE", "POLYGON", "SWITCH", "USE"}, shape_defaults},
    {{"PATH"},
     {{"flow", kw(flow_names, u"svg-element")},
      {"fill", inherit},
      {"fill-opacity", inherit},
      {"fill-rule", inherit},
      {"stroke", inherit},
      {"stroke-width", inherit},
      {"stroke-linecap", inherit},
      {"stroke-linejoin", inherit},
      {"stroke-dasharray", inherit},
      {"stroke-dashoffset", inherit},
      {"stroke-opacity", inherit}}},
    {{"RADIALGRADIENT", "LINEARGRADIENT", "STOP"}, {{"flow", kw(flow_names, u"svg-element")}}},
};

// A keyword's code in its table; the table's own words never fail.
int32_t default_keyword_code(const default_value& d) {
  // Set beforehand so that n is defined whatever parse_keyword does. Nothing here checks that the
  // word was found, so a word added to a row must exist in the keyword table named beside it.
  int32_t n = keyword_marker::not_set;
  parse_keyword(n, tool::wchars(d.word), d.table().rows());
  return n;
}

// Builds a new value at each call from the fields that the kind makes meaningful. A row with
// several tags therefore has its values built once for each tag.
value default_to_value(const default_value& d) {
  switch (d.kind) {
    case default_kind::none: return value();
    case default_kind::word: return keyword_to_value(d.table(), default_keyword_code(d));
    case default_kind::code: return keyword_to_value(d.table(), int32_t(d.number));
    case default_kind::length: return value::make_length(d.number, d.unit);
    case default_kind::length_keyword: return value::make_length_keyword(int32_t(d.number));
    case default_kind::integer: return value::make_int(int32_t(d.number));
    case default_kind::real: return value::make_float(d.number);
    case default_kind::symbol: return value::make_symbol(tool::wchars(d.word));
    case default_kind::text: return value::make_string(tool::wchars(d.word));
    case default_kind::inherit: return value::make_null(value::null_inherit);
    case default_kind::currentcolor: return make_currentcolor_value();
    // The cast makes the addition at least 64 bits wide. A row with system_color(16), such as the
    // top border of HR, gives color_unset + 16.
    case default_kind::system_color: return value::make_color(gool::color_unset + uint64_t(d.number));
    case default_kind::rgb: {
      uint32_t packed = uint32_t(d.number);
      // Undoes the packing of rgb: from 0xFCFC93 the shift by 16 leaves 252, the shift by 8 leaves
      // 0xFCFC, which the cast to a byte cuts to 252, and the lowest byte is 147. Alpha is not
      // stored in the table, so these colours are always opaque.
      return value::make_color_rgba(uint8_t(packed >> 16), uint8_t(packed >> 8), uint8_t(packed), 255);
    }
    case default_kind::repeat: return repeat_to_value(int32_t(d.number));
  }
  // Reached only with a kind outside the enumerators, since each of them returns above.
  return value();
}

// Adds to what the list already holds, in the order written. Both the kind pass and the tag pass
// go through here, so the order of the calls decides which declaration comes last.
void add_default_declarations(style_prop_list& list, std::initializer_list<default_declaration> declarations) {
  for (const default_declaration& d : declarations) {
    // The scan looks a name up without registering it, so a property named in the table must
    // already be known to the registry.
    uint32_t id = uint32_t(css_property_id_scan(d.property));
    // The kind of the second value decides the route: none means a single value through
    // set_property, anything else a pair through set_property_values.
    if (d.second.kind == default_kind::none) {
      list.set_property(id, default_to_value(d.value), style_prop_list::normal);
      continue;
    }
    // The slice below borrows this local array, which lasts until the end of the iteration. For
    // BLOCKQUOTE it holds 1em, then 2em.
    value both[] = {default_to_value(d.value), default_to_value(d.second)};
    list.set_property_values(id, tool::slice<value>(both, 2), style_prop_list::normal);
  }
}

}  // namespace tag_default_table

// Searches the rows in turn and adds the declarations of the first that matches. The list is not
// cleared, so anything already in it stays.
bool apply_tag_kind_defaults(int32_t kind, style_prop_list& list) {
  for (const tag_default_table::kind_defaults& k : tag_default_table::kind_declarations) {
    if (k.kind != kind) continue;
    tag_default_table::add_default_declarations(list, k.declarations);
    return true;
  }
  return false;
}

// Gives a list the shape declarations without going through a tag name or the tag registry.
void apply_shape_defaults(style_prop_list& list) {
  tag_default_table::add_default_declarations(list, tag_default_table::shape_defaults);
}

// Works in three passes: a list per tag id filled from its kind, then the rows of
// tag_declarations, and last the handing over of the lists. The tag names must be registered
// before the call, because the first pass fixes how many lists there are.
void build_default_tag_styles() {
  // Every registered tag gets a list of its kind's declarations...
  tool::array<tool::handle<style_prop_list>> lists;
  // The loop has no end condition of its own; the probe below ends it at the first id that the
  // registry does not hold.
  for (int32_t id = 0;; ++id) {
    // tag_name_of may change its argument, and a changed value is the sign that the id is not
    // registered. The copy keeps id intact for the comparison and for the loop.
    int32_t probe = id;
    tool::string name = tag_name_of(probe);
    if (probe != id) break;
    tool::handle<style_prop_list> list(new style_prop_list());
    // The answer is ignored on purpose of the indexing: a tag whose kind has no row still gets a
    // list, at first an empty one.
    apply_tag_kind_defaults(tag_kind(id), *list);
    // Exactly one push for each id, starting at 0 and without gaps, makes the index in lists equal
    // to the tag id. The two passes below rely on this.
    lists.push(list);
  }
  // ...then the declarations of its own, in table order.
  for (const tag_default_table::tag_defaults& t : tag_default_table::tag_declarations)
    for (const char* name : t.tags) {
      int32_t id = intern_tag_name(tool::chars(name), false);
      // Skips a name whose id has no list. The cast covers both ends in one test: an id past the
      // end fails it, and a negative id such as -1 turns into a huge number and fails too.
      if (size_t(id) < lists.length()) tag_default_table::add_default_declarations(*lists[size_t(id)], t.declarations);
    }
  // Comes last, so each list is handed over only when its kind's and its own declarations are all
  // in it.
  for (size_t id = 0; id < lists.length(); ++id) set_tag_default_style(int32_t(id), lists[id]);
}

}  // namespace html
