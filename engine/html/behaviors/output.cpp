/*
 * Turns a value into display text and puts it into the element as a single text node. set_value is
 * the centre: it collects the type, language, fallback and format from the element, has the static
 * format() build the text, then applies the text and the two flags. format() needs no element or
 * view and picks a number, currency or moment helper by type name. attach feeds a non-empty
 * initial attribute through the same path, and the raw value is kept for get_value.
 */
#include "html/behaviors/output.h"

#include <cmath>
#include <cstdio>

#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/zone_offset.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/view/view.h"
#include "tool/format/number_format.h"
#include "tool/time/date_format.h"
#include "tool/time/date_time.h"

namespace html::behavior {

namespace {

using out_flag = output_ctl::flag;

out_flag out_flag_of(bool on) { return on ? out_flag::on : out_flag::off; }

tool::ustring output_ascii(const char* text, int length) {
  return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(text), size_t(length)));
}

// A number the formatters can show: finite ints, 64-bit ints and floats.
bool output_number(const tool::value& v, double& out) {
  switch (v.type()) {
    case tool::value::t_int: out = double(v.get_int32()); return true;
    case tool::value::t_int64: out = double(v.get_int()); return true;
    case tool::value::t_float: out = v.get_double(); return std::isfinite(out);
    default: return false;
  }
}

// Integers are shown whole, in 64 bits: a float beyond that range has no integer to show.
bool output_integer(const tool::value& v, int64_t& out) {
  // Integers skip the detour through double, which holds every integer exactly only up to 2^53.
  if (v.type() == tool::value::t_int64 || v.type() == tool::value::t_int) {
    out = v.get_int();
    return true;
  }
  double x;
  // 9.2e18 lies just under 2^63, about 9.223e18, so llround stays within 64 bits. It rounds halves
  // away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (!output_number(v, x) || std::fabs(x) >= 9.2e18) return false;
  out = std::llround(x);
  return true;
}

// The number is first written as plain digits with six decimals, 1234.5 as 1234.500000, and the
// locale functions work from that text. What output_number refuses, such as NaN or a date, gets
// the fallback.
output_ctl::formatted output_number_text(const tool::value& v, tool::wchars locale, tool::wchars fallback,
                                         tool::wchars format_text, bool currency) {
  output_ctl::formatted r;
  double x;
  if (!output_number(v, x)) return {tool::ustring(fallback), out_flag::on};
  r.invalid = out_flag::off;
  r.negative = out_flag_of(x < 0);
  // The largest finite double has 309 digits before the point.
  char digits[400];
  int n = std::snprintf(digits, sizeof digits, "%.*f", 6, x);
  tool::ustring number = output_ascii(digits, n);
  tool::number_format_options options;
  // The pointer stays null when the format text is empty or does not parse, so the locale
  // functions then run without options.
  const tool::number_format_options* given = !format_text.empty() && options.parse(format_text) ? &options : nullptr;
  r.text = currency ? tool::locale_format_currency(locale, number.to_slice(), given)
                    : tool::locale_format_number(locale, number.to_slice(), given);
  return r;
}

// Only a date value is accepted, so a bare number gets the fallback. With local set, to_local does
// the conversion and zone_offset goes unused; otherwise the offset is added to the ticks.
output_ctl::formatted output_moment_text(const tool::value& v, tool::wchars locale, tool::wchars fallback,
                                         tool::wchars format_text, bool time, bool local, int64_t zone_offset) {
  if (v.type() != tool::value::t_date) return {tool::ustring(fallback), out_flag::on};
  tool::date_time t{v.raw_int(), 0};
  // A moment at the end of the tick range has no wall-clock reading in another zone.
  int64_t shifted = 0;
  if (local)
    t.to_local();
  else if (__builtin_add_overflow(t.ticks, zone_offset, &shifted))
    return {tool::ustring(fallback), out_flag::on};
  else
    t = {shifted, zone_offset};
  tool::ustring text = time ? tool::locale_format_time(locale, t, format_text) : tool::locale_format_date(locale, t, format_text);
  // A moment the calendar cannot show has no text either.
  if (text.is_empty()) return {tool::ustring(fallback), out_flag::on};
  return {text, out_flag::off};
}

}  // namespace

output_ctl::formatted output_ctl::format(tool::wchars type, const tool::value& given, tool::wchars locale,
                                         tool::wchars fallback, tool::wchars format_text, int64_t zone_offset) {
  enum kind { plain, integer, decimal, currency, date, date_local, time, time_local };
  static const struct {
    const char16_t* name;
    kind k;
  } kinds[] = {{u"integer", integer}, {u"decimal", decimal}, {u"number", decimal},        {u"currency", currency},
               {u"date", date},       {u"date-local", date_local}, {u"time", time}, {u"time-local", time_local}};
  kind k = plain;
  for (const auto& row : kinds)
    if (type == tool::wchars(row.name)) k = row.k;
  // An unlisted type name, the empty one included, shows the value as a plain string and leaves
  // both flags unknown.
  if (k == plain) return {given.to_string()};
  tool::value val = given;
  // A string is read as a literal first, so that the text 42 can be shown as a number.
  if (given.is_string()) tool::value::parse_literal(val, given.get_chars());
  switch (k) {
    case integer: {
      int64_t n;
      if (!output_integer(val, n)) return {tool::ustring(fallback), flag::on};
      // A sign, 19 digits and the terminator need 21 bytes.
      char digits[24];
      int length = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(n));
      return {output_ascii(digits, length), flag::off, out_flag_of(n < 0)};
    }
    case decimal:
    case currency: return output_number_text(val, locale, fallback, format_text, k == currency);
    default:
      return output_moment_text(val, locale, fallback, format_text, k == time || k == time_local,
                                k == date_local || k == time_local, zone_offset);
  }
}

bool output_ctl::attach(view* v, element* e) {
  tool::ustring initial;
  if (e->attributes.try_get(attribute::id_value, initial) && !initial.is_empty())
    set_value(v, e, tool::value::make_string(initial.to_slice()));
  return true;
}

bool output_ctl::set_value(view* v, element* e, const tool::value& val) {
  static const uint32_t novalue_id = attribute_id_of_cstr("novalue");
  static const uint32_t placeholder_id = attribute_id_of_cstr("placeholder");
  static const uint32_t negative_id = attribute_id_of_cstr("negative");
  tool::ustring fallback;
  if (!e->attributes.try_get(novalue_id, fallback)) e->attributes.try_get(placeholder_id, fallback);
  // The value is kept as given, before parsing or formatting, so get_value returns it even when
  // the fallback is shown.
  value_ = val;
  tool::ustring type = e->attributes.get(attribute::id_type);
  // The zone is read only by the types that show a moment in it.
  int64_t zone = type == tool::wchars(u"date") || type == tool::wchars(u"time") ? zone_offset_of(e) : 0;
  formatted r = format(type.to_slice(), val, e->get_lang().to_slice(), fallback.to_slice(),
                       attribute_value(e, "format").to_slice(), zone);
  set_text(v, e, r.text.to_slice());
  // A flag left unknown touches nothing, so a type that does not judge the value leaves the state
  // and the attribute as they were.
  if (r.invalid == flag::on) e->set_state(v, state::invalid);
  if (r.invalid == flag::off) e->clear_state(v, state::invalid);
  if (r.negative == flag::on) e->set_attribute(negative_id, tool::ustring(), v);
  if (r.negative == flag::off) e->remove_attribute(negative_id, v);
  return true;
}

bool output_ctl::get_value(view*, element*, tool::value& out) {
  out = value_;
  return true;
}

// Brings the children to exactly one text node and reuses that node if it is there. Text equal to
// what is already shown changes nothing and asks for no update.
bool output_ctl::set_text(view* v, element* e, tool::wchars text) {
  bool changed = false;
  if (e->children.length() != 1 || !e->children[0]->is_text()) {
    changed = !e->children.is_empty();
    if (changed) e->remove_children_range(0, int(e->children.length()), v);
  }
  if (e->children.is_empty()) {
    e->append_child(node_handle(new html::text(text)), v);
    changed = true;
  } else if (e->children[0]->get_text_slice() != text) {
    e->children[0]->set_text_slice(text, v);
    changed = true;
  }
  if (changed && v) v->request_update(e, 5);
  return true;
}

}  // namespace html::behavior
