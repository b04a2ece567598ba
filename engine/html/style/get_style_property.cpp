// The computed-property reader: each row's field as a value, undefined where not set.
#include <string>

#include "html/markup/attribute_names.h"
#include "html/markup/css_property_names.h"
#include "html/style/property_rows.h"
#include "html/style/style.h"
#include "html/style/style_property.h"

namespace html {

namespace {

tool::value color_value(gool::color_ref c) { return c == gool::color_unset ? tool::value() : tool::value::make_color(c); }

tool::value opacity_value(int32_t v) {
  // Both marks have to be caught before the division, which would turn them into ordinary-looking
  // numbers. A stored 51 gives 0.2 and 255 gives 1.
  if (v == style_marker::opacity_not_set) return tool::value();
  if (v == style_marker::opacity_inherit) return tool::value::make_null(tool::value::null_inherit);
  return tool::value::make_float(double(v) / 255.0);
}

tool::value integer_value(int32_t v) { return v == style_marker::not_set ? tool::value() : tool::value::make_int(v); }

}  // namespace

tool::value get_style_property(const style& cs, uint32_t id) {
  const property_row& row = property_row_of(id);
  if (row.write_only) return tool::value();
  // A row's own reader goes before the generic field kinds, so properties such as the flow can
  // return more than one field holds.
  if (row.get) return row.get(cs);
  // The accessors only hand out references; reading changes nothing.
  style& s = const_cast<style&>(cs);
  // Must precede the int_field test: opacity rows have an int_field too, and would come out as the
  // raw 51 instead of 0.2.
  if (row.kind == row_kind::opacity) return opacity_value(row.int_field(s));
  // With a keyword table the number is a code and is returned as its word; without one it is a
  // plain integer.
  if (row.int_field) return row.table ? keyword_to_value(row.table(), row.int_field(s)) : integer_value(row.int_field(s));
  if (row.length_field) return row.length_field(s).to_value();
  if (row.color_field) return color_value(row.color_field(s));
  return tool::value();
}

tool::value get_style_property_by_name(const style& s, tool::chars name) {
  // Guards the name[0] below, which an empty name does not have.
  if (!name.length) return tool::value();
  // A slice carries a length and need not end in a zero, which the two lookups by C string rely
  // on.
  std::string text(name.start, name.length);
  // A leading dash sends the name to the style's variables alone; an unknown variable is undefined
  // and is not tried as a property.
  if (name[0] == '-') {
    const tool::value* v = s.vars.find(attribute_id_of_cstr(text.c_str()));
    return v ? *v : tool::value();
  }
  int32_t id = css_property_id_scan(text.c_str());
  // A negative id marks an unknown name and has to be caught before the cast to unsigned, which
  // would make it a huge row number.
  return id < 0 ? tool::value() : get_style_property(s, uint32_t(id));
}

}  // namespace html
