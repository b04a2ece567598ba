// The cursor, font-variant and text-decoration parsers. Flag keywords merge into what the field
// held: 0 clears it, any other code adds its bits.
#include "html/style/text_values.h"

#include "html/dom/document.h"
#include "html/style/keyword_tables.h"
#include "html/style/style.h"
#include "html/style/style_values.h"
#include "html/style/style_markers.h"
#include "html/style/value_parsers.h"
#include "tool/format/saturate.h"
#include "tool/text/text_ops.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

// Converts declared values into cursors and into the flag, colour and length fields of two text
// shorthands. Each parser takes its items one at a time and tries one recogniser after another
// until one accepts. Cursors come from a table of names, from a resource value or through the
// document's loader. Flag keywords are first read into a fresh code, which text_merge_flags then
// folds into the field, so several keywords of one declaration can add up.
bool text_null_is(const tool::value& v, uint32_t kind) { return v.type() == tool::value::t_null && v.units() == kind; }

struct cursor_name {
  const char16_t* text;
  int stock;
};
// Several names may share one stock number: opposite resize directions do, so "nw-resize" and
// "se-resize" both give 5.
constexpr cursor_name cursor_names[] = {
    {u"auto", 0},      {u"default", 0},   {u"text", 1},       {u"wait", 2},       {u"crosshair", 3},  {u"nw-resize", 5},
    {u"se-resize", 5}, {u"ne-resize", 6}, {u"sw-resize", 6},  {u"e-resize", 7},   {u"w-resize", 7},   {u"ew-resize", 7},
    {u"n-resize", 8},  {u"s-resize", 8},  {u"ns-resize", 8},  {u"move", 9},       {u"no", 10},        {u"no-drop", 10},
    {u"help", 12},     {u"pointer", 13},  {u"copy", 14},      {u"drag-copy", 14}, {u"drag-move", 15},
};

bool text_is_url(const tool::value& v) { return v.is_string() && v.units() == tool::value::string_url; }

// Dereferences doc unchecked, so both callers test it first. A null hot_spot means the declaration
// gave none.
tool::handle<gool::cursor> text_load_cursor(document* doc, const tool::value& url, const gool::point* hot_spot) {
  tool::string text = tool::to_utf8_bom(url.get_chars(), false);
  return doc->load_cursor(text.to_slice(), hot_spot);
}

// The cursor of one item; false when refused.
bool text_cursor_of(document* doc, const tool::value& v, tool::handle<gool::cursor>& out) {
  // The comma operator stores the cursor and then makes the whole return expression true.
  if (text_null_is(v, tool::value::null_inherit)) return out = gool::cursor::inherit_marker(), true;
  if (text_null_is(v, tool::value::null_none)) return out = gool::cursor::stock(16), true;
  if (text_null_is(v, tool::value::null_auto)) return out = gool::cursor::stock(0), true;
  if (text_is_url(v)) return doc && (out = text_load_cursor(doc, v, nullptr), true);
  if (v.type() == tool::value::t_resource) {
    // A resource of another class casts to null and is refused, leaving out unchanged.
    auto* c = dynamic_cast<gool::cursor*>(v.get_resource());
    return c && (out = c, true);
  }
  if (!v.is_string()) return false;
  for (const cursor_name& n : cursor_names)
    if (v.get_chars() == tool::wchars(n.text)) return out = gool::cursor::stock(n.stock), true;
  return false;
}

// Merges a taken flag code into the field.
void text_merge_flags(int32_t& field, int32_t v) {
  // The marker means that no keyword was read. It is tested first so that its own bits never reach
  // the field.
  if (v == style_marker::not_set) return;
  // An unset field counts as 0 before the OR. A field of 1 merged with 4 becomes 5, and a later 0
  // takes it back to 0.
  field = v == 0 ? 0 : v | (field == style_marker::not_set ? 0 : field);
}

}  // namespace

// Exactly three items mean a url with a hot spot; for any other count the first item alone
// decides. On a refusal target keeps the cursor it had.
bool parse_cursor_value(document* doc, tool::handle<gool::cursor>& target, tool::slice<tool::value> items) {
  if (!items.length) return false;
  if (items.length == 3) {
    // Both coordinates must be integers without a unit, so a length such as 4px refuses the whole
    // value.
    if (!doc || !text_is_url(items[0]) || items[1].type() != tool::value::t_int || items[2].type() != tool::value::t_int ||
        items[1].units() || items[2].units())
      return false;
    gool::point hot_spot{tool::saturate_int32(items[1].get_double()), tool::saturate_int32(items[2].get_double())};
    target = text_load_cursor(doc, items[0], &hot_spot);
    return true;
  }
  tool::handle<gool::cursor> chosen;
  if (!text_cursor_of(doc, items[0], chosen)) return false;
  target = chosen;
  return true;
}

// Does not reset the fields first: ligature flags add to what the record holds, while the last
// caps keyword replaces the earlier one. Items that neither parser takes are skipped.
bool parse_font_variant_value(style& s, tool::slice<tool::value> items) {
  bool taken = false;
  for (const tool::value& v : items) {
    int32_t code = style_marker::not_set;
    // The list parser reads the item into a fresh field; its code merges into the record's.
    if (parse_font_variant_ligatures_value(code, tool::slice<tool::value>(&v, 1))) {
      text_merge_flags(s.font_variant_ligatures, code);
      taken = true;
    } else if (parse_keyword_value(font_variant_caps_keywords(), code, v)) {
      s.font_variant_caps = code;
      taken = true;
    }
  }
  return taken;
}

bool parse_text_decoration_value(int32_t& line, int32_t& decoration_style, gool::color_ref& color, length& thickness,
                                 tool::slice<tool::value> items) {
  // All four outputs are reset before the first item, so parts left out of the shorthand end up
  // unset instead of keeping older values.
  line = decoration_style = style_marker::not_set;
  color = gool::color_unset;
  thickness = length();
  for (const tool::value& v : items) {
    if (text_null_is(v, tool::value::null_unset)) continue;
    int32_t code = style_marker::not_set;
    if (parse_text_decoration_value(code, v)) text_merge_flags(line, code);
    else if (parse_text_decoration_style_value(code, v)) text_merge_flags(decoration_style, code);
    else if (is_currentcolor_value(v)) color = gool::system_color_ref(gool::system_color_current);
    else if (is_color_item_value(v)) parse_color_value(color, v);
    else if (!thickness.from_value(v, length::mode_dip)) return false;
  }
  if (decoration_style != style_marker::not_set && line == style_marker::not_set) line = 1;
  return true;
}

}  // namespace html
