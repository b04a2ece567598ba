// The display text of values: what users see, what CSS text is written from, and what loose
// equality compares. Arrays and maps show as JSON and functions as name(args), both written
// by the value-text writer; lengths, durations and angles with their unit suffixes.
#include "gool/color.h"
#include "tool/time/date_time.h"
#include "tool/format/format.h"
#include "tool/value/json.h"
#include "tool/text/string_convert.h"
#include "tool/value/value.h"

namespace tool {

namespace {

// Stands in wherever a length has no text: a keyword code outside the table or on an empty slot, a
// unit without a case, or unit_zero with a payload other than 0.
const char16_t* const not_a_length_unit = u"{not a length unit}";

// Units without a case of their own show as "null", so the result is never a null pointer.
const char16_t* null_keyword_text(uint32_t units) {
  switch (units) {
    case value::null_nothing: return u"nothing";
    case value::null_cancel: return u"cancel";
    case value::null_none: return u"none";
    case value::null_auto: return u"auto";
    case value::null_unset: return u"unset";
    case value::null_initial: return u"initial";
    case value::null_inherit: return u"inherit";
    default: return u"null";
  }
}

// Keyword codes of unit 6, from -1.
const char16_t* length_keyword_text(int32_t code) {
  // Position is code + 1, so the order and the nullptr gaps must stay: "smaller" is code -1,
  // "auto" is 11 and the last entry is 24.
  static const char16_t* const keywords[] = {
      u"smaller", u"none", u"larger", u"xx-small", u"x-small", u"small", u"medium", u"large", u"x-large", u"xx-large",
      u"thin", u"thick", u"auto", nullptr, u"inherit", u"min-content", u"max-content", nullptr, nullptr, nullptr,
      u"system-scrollbar-height", u"system-scrollbar-width", u"system-small-icon-height", u"system-small-icon-width",
      u"system-border-width", u"system-border-3d-width"};
  // Widened before the addition, because INT32_MAX + 1 would overflow in 32 bits.
  int64_t i = int64_t(code) + 1;
  const char16_t* text = i >= 0 && i < int64_t(std::size(keywords)) ? keywords[i] : nullptr;
  return text ? text : not_a_length_unit;
}

// The suffix of each fixed-point unit; null for the units displayed otherwise.
const char16_t* length_suffix(uint32_t unit) {
  // Indexed by unit number, so px must stay at 7 and ch at 24. Slot 6, the keyword unit, is null
  // so that length_text goes on to its later branches.
  static const char16_t* const suffixes[] = {nullptr, u"em",  u"ex",  u"%",   u"*",   nullptr, nullptr,
                                             u"px",   u"in",  u"cm",  u"mm",  u"pt",  u"pc",   u"dip",
                                             nullptr, nullptr, nullptr, nullptr, u"vw", u"vh",  u"vmin",
                                             u"vmax", u"rem", u"ppx", u"ch"};
  return unit < std::size(suffixes) ? suffixes[unit] : nullptr;
}

// Thousandths as a decimal: 1500 "1.5", 1050 "1.05", 2000 "2", -500 "-0.5".
void append_thousandths(ustring& out, int32_t payload) {
  // Filled from the end backwards. The longest text, for a payload near INT32_MIN, takes ten
  // digits, a point and a sign, which fits in 16.
  char16_t digits[16];
  char16_t* p = std::end(digits);
  // Widening before the negation keeps INT32_MIN valid, as its magnitude does not fit in an
  // int32_t.
  uint64_t n = payload < 0 ? uint64_t(-int64_t(payload)) : uint64_t(payload);
  bool fraction = false;
  // Takes the three fraction digits, lowest first, and drops zeros until the first non-zero one.
  // For 1050 the last 0 is skipped, then 5 and 0 are written, leaving n at 1 for the whole part.
  for (int i = 0; i < 3; ++i, n /= 10) {
    if (n % 10 == 0 && !fraction) continue;
    fraction = true;
    *--p = char16_t('0' + n % 10);
  }
  if (fraction) *--p = '.';
  // Runs at least once, so 500 gives "0.5" and 0 gives "0".
  do *--p = char16_t('0' + n % 10);
  while (n /= 10);
  // The sign comes from the payload because the whole part may be 0, as in -500.
  if (payload < 0) *--p = '-';
  out.append(wchars(p, size_t(std::end(digits) - p)));
}

ustring length_text(uint32_t unit, int32_t payload) {
  ustring out;
  if (const char16_t* suffix = length_suffix(unit)) {
    append_thousandths(out, payload);
    out.append(suffix);
  } else if (unit == value::unit_width_percent || unit == value::unit_height_percent) {
    out.append(unit == value::unit_width_percent ? u"width(" : u"height(");
    append_thousandths(out, payload);
    out.append(u"%)");
  } else if (unit == value::unit_keyword) {
    out.append(length_keyword_text(payload));
  } else {
    out.append(unit == value::unit_zero && payload == 0 ? u"0" : not_a_length_unit);
  }
  return out;
}

// "%f", then trailing zeros removed while one digit stays after the point.
ustring float_text(double d) {
  ustring text = format(u"%f", d);
  wchars s = text.to_slice();
  int64_t point = s.index_of(char16_t('.'));
  // Text without a point, as for an infinity, has no zeros to trim.
  if (point < 0) return text;
  // The bound of point + 2 protects the first decimal: "2.000000" has its point at 1, so trimming
  // stops at length 3 with "2.0".
  size_t keep = s.length;
  while (keep > size_t(point) + 2 && s[keep - 1] == '0') --keep;
  return ustring(s.head(keep));
}

// The payload is in seconds whatever the unit; the unit only selects how it is shown.
ustring duration_text(double seconds, uint32_t unit) {
  return unit == value::duration_ms ? format(u"%.2g%s", seconds * 1000, u"ms") : format(u"%.2g%s", seconds, u"s");
}

// The payload is in radians for every unit. A turn goes through degrees: pi becomes 180, then 180
// / 360 gives "0.5turn".
ustring angle_text(double radians, uint32_t unit) {
  switch (unit) {
    case value::angle_deg: return format(u"%.2g%s", radians * value::degrees_per_radian, u"deg");
    case value::angle_grad: return format(u"%.2g%s", radians / value::radians_per_grad, u"grad");
    case value::angle_turn: return format(u"%.2g%s", radians * value::degrees_per_radian / 360, u"turn");
    default: return format(u"%.2g%s", radians, u"rad");
  }
}

ustring date_text(int64_t ticks, uint32_t iso_flags) {
  ustring wide;
  ansi_to_wide(wide, date_time{ticks, 0}.to_iso(iso_flags));
  return wide;
}

// Strings of other units come back as they are; the four wrapped kinds get their text between the
// parentheses without added quotes.
ustring string_text(const value& v) {
  const char16_t* wrapper = nullptr;
  switch (v.units()) {
    case value::string_url: wrapper = u"url("; break;
    case value::string_selector: wrapper = u"selector("; break;
    case value::string_path: wrapper = u"path("; break;
    case value::string_icon: wrapper = u"icon("; break;
    default: return v.get_string();
  }
  ustring out(wrapper);
  out.append(v.get_chars());
  out.append(u')');
  return out;
}

// Gives empty text for a null definition or an unknown code; if two items share a code, the first
// one names it.
ustring enum_text(const enum_def* def, uint32_t code) {
  for (size_t i = 0; def && i < def->count; ++i)
    if (uint32_t(def->items[i].code) == code) return ustring(def->items[i].name);
  return ustring();
}

}  // namespace

// def is used only for types without a case, such as script objects.
ustring value::to_string(wchars def) const {
  switch (type_) {
    case t_null: return ustring(null_keyword_text(units_));
    case t_bool: return ustring(bits_ ? u"true" : u"false");
    case t_int: return format(u"%d", int32_t(bits_));
    case t_float: return float_text(raw_double());
    case t_string: return string_text(*this);
    case t_date: return date_text(raw_int(), units_);
    case t_int64: return format(u"%lld", (long long)raw_int());
    // The payload is the low 32 bits read as signed, which brings negative lengths back.
    case t_length: return length_text(units_, int32_t(bits_));
    case t_array:
    case t_map:
    case t_function: return xjson::display_text(*this);
    case t_duration: return duration_text(raw_double(), units_);
    case t_angle: return angle_text(raw_double(), units_);
    case t_color: return gool::color_to_string(bits_);
    case t_enum: return enum_text(get_enum(), units_);
    default: return ustring(def);
  }
}

ustring value::to_list_text() const { return xjson::list_text(*this); }

}  // namespace tool
