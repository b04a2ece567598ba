// Reading the font shorthand item by item: the first length is the size (a slash pair also gives
// the line height), then a weight and a style are each taken once, and the remaining names are
// families; a "system*" name takes its size, weight and slant from the application.
#include "html/css/font_shorthand.h"

#include "gool/application.h"
#include "html/css/element_context.h"
#include "html/style/keyword_table.h"
#include "html/style/style.h"
#include "html/style/style_values.h"
#include "tool/unicode/wildcard.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

// A "," first when the text is not empty and does not end with one.
void font_separate(tool::ustring& family) {
  if (family.length() && family.to_slice()[family.length() - 1] != u',') family += u',';
}

bool font_is_length(const tool::value& v) {
  if (v.type() == tool::value::t_length) return true;
  return is_length_function_value(v) && v.get_function()->items.size() == 1;
}

// A "system*" name: the application's font of that name, when it knows one.
void font_from_system(tool::wchars name, style& font) {
  gool::application* app = gool::application::current();
  gool::application::named_system_font sf;
  if (!app || !app->get_system_font(name, sf)) return;
  font.font_size = length(length::thousandths(double(sf.points) * 1000), length::pt);
  font.font_weight = sf.weight;
  font.font_style = sf.italic ? 1 : 0;
  font.font_is_system = true;
}

void font_set_inherit(style& font, tool::ustring& family) {
  family = u"inherit";
  font.font_size = length::make_keyword(length::kw_inherit);
  font.line_height = length::make_keyword(length::kw_inherit);
  font.font_style = keyword_marker::inherit;
  font.font_weight = keyword_marker::inherit;
}

// False when the items ended in inherit, which stops the reading.
bool font_read(tool::slice<tool::value> items, style& font, tool::ustring& family) {
  for (const tool::value& item : items) {
    if (is_inherit_value(item)) {
      font_set_inherit(font, family);
      return false;
    }
    if (item.is_array()) {
      tool::slice<tool::value> parts = item.array_items();
      if (item.units() == tool::value::list_slash) {
        if (parts.length > 0) font.font_size.from_value(parts[0], length::mode_dip);
        if (parts.length > 1) font.line_height.from_value(parts[1], length::mode_fraction);
      } else if (!font_read(parts, font, family)) {
        return false;
      }
      continue;
    }
    if (font_is_length(item) && font.font_size.is_undefined()) {
      font.font_size.from_value(item, length::mode_dip);
      continue;
    }
    if (font.font_weight == style::unset && parse_font_weight_value(font.font_weight, item)) continue;
    if (font.font_style == style::unset && parse_keyword_value(font_style_keywords(), font.font_style, item)) continue;
    if (!item.is_string()) continue;
    tool::wchars text = item.get_chars();
    if (tool::matches_wildcard(text, u"system*")) font_from_system(text, font);
    font_separate(family);
    family += text;
  }
  return true;
}

}  // namespace

const tool::string& inherit_name() {
  static const tool::string* name = new tool::string("inherit");
  return *name;
}

void font_from_values(tool::slice<tool::value> items, style& font, tool::ustring& family) { font_read(items, font, family); }

void join_family_names(tool::slice<tool::value> items, tool::ustring& family) {
  for (const tool::value& item : items) {
    font_separate(family);
    if (item.is_array())
      join_family_names(item.array_items(), family);
    else
      family += item.to_string().to_slice();
  }
}

}  // namespace html
