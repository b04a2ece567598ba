// Numbers with units: lengths in thousandths, durations and angles, read from text such as
// "1.5px", "90deg", "2s" or "50%%". A unit is recognised by its first characters only.
#include "tool/format/number_parse.h"
#include "tool/value/value.h"

namespace tool {

namespace {

enum class unit_kind { length, angle, duration };

struct unit_entry {
  const char16_t* text;
  unit_kind kind;
  uint32_t code;  // the length unit, or the display unit of an angle or duration
  double scale;   // the number is multiplied by it
};

// In the order of recognition: where two units share a first letter the earlier one wins.
const unit_entry unit_table[] = {
    {u"%%", unit_kind::length, value::unit_flex, 0.01},
    {u"%", unit_kind::length, value::unit_percent, 1},
    {u"*", unit_kind::length, value::unit_flex, 1},
    {u"fx", unit_kind::length, value::unit_flex, 1},
    {u"ch", unit_kind::length, value::unit_ch, 1},
    {u"cm", unit_kind::length, value::unit_cm, 1},
    {u"dip", unit_kind::length, value::unit_dip, 1},
    {u"deg", unit_kind::angle, value::angle_deg, 1 / value::degrees_per_radian},
    {u"em", unit_kind::length, value::unit_em, 1},
    {u"ex", unit_kind::length, value::unit_ex, 1},
    {u"in", unit_kind::length, value::unit_in, 1},
    {u"mm", unit_kind::length, value::unit_mm, 1},
    {u"ms", unit_kind::duration, value::duration_ms, 0.001},
    {u"px", unit_kind::length, value::unit_px, 1},
    {u"pt", unit_kind::length, value::unit_pt, 1},
    {u"pc", unit_kind::length, value::unit_pc, 1},
    {u"pr", unit_kind::length, value::unit_percent, 1},
    {u"ppx", unit_kind::length, value::unit_ppx, 1},
    {u"rem", unit_kind::length, value::unit_rem, 1},
    {u"rad", unit_kind::angle, value::angle_rad, 1},
    {u"grad", unit_kind::angle, value::angle_grad, value::radians_per_grad},
    {u"turn", unit_kind::angle, value::angle_turn, 360 / value::degrees_per_radian},
    {u"vw", unit_kind::length, value::unit_vw, 1},
    {u"vh", unit_kind::length, value::unit_vh, 1},
    {u"vmin", unit_kind::length, value::unit_vmin, 1},
    {u"vmax", unit_kind::length, value::unit_vmax, 1},
    {u"s", unit_kind::duration, value::duration_s, 1},
};

// The value for x followed by unit; the recognised characters are removed from unit.
value number_with_unit(double x, wchars& unit) {
  if (unit.empty()) return value::make_float(x);
  for (const unit_entry& u : unit_table) {
    wchars text(u.text);
    if (!unit.starts_with(text)) continue;
    unit.prune(text.length);
    double n = x * u.scale;
    switch (u.kind) {
      case unit_kind::length: return value::make_length(n, u.code);
      case unit_kind::angle: return value::make_angle(n, u.code);
      case unit_kind::duration: return value::make_duration(n, u.code);
    }
  }
  return value();
}

}  // namespace

value value::make_length(double number, uint32_t unit) {
  int32_t payload = is_fixed_point_unit(unit) ? truncate_to_int32(number * 1000) : 0;
  return value(t_length, unit, uint64_t(int64_t(payload)));
}

value value::from_number_unit(double number, wchars unit) { return number_with_unit(number, unit); }

value value::parse_number(wchars& text) {
  wchars rest = text;
  int64_t n = 0;
  if (!parse_int(rest, n, 10)) return value();
  if (rest.empty()) {
    text = rest;
    return n >= INT32_MIN && n <= INT32_MAX ? make_int(int32_t(n)) : make_int64(n);
  }
  if (rest == wchars(u"n")) {
    text = rest.sub(1);
    return make_int64(n);
  }
  rest = text;
  double x = parse_double(rest, 0);
  value v = number_with_unit(x, rest);
  text = rest;
  return v;
}

}  // namespace tool
