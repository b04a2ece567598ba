/*
 * Checks how a number with a unit is read from text and how lengths are stored. The parser takes
 * its text by reference and moves it past what it used, so each row states the remainder as well
 * as the value. Lengths keep their own unit as a count of thousandths, while angles become radians
 * and durations seconds. The last test calls the builders directly, where rounding and overflow
 * are easier to see.
 */
#include <gtest/gtest.h>

#include <string>

#include "tool/value/value.h"
#include "value_test_helpers.h"

namespace {

using value_test::narrow;

using tool::value;
using tool::wchars;

// A unit is taken as soon as it matches, and the rest stays: "12pxyz" is 12 pixels with "yz" left,
// and "2sec" is two seconds with "ec" left. With an unknown unit the digits are still used up, so
// "12xyz" leaves "xyz", while ".5px" does not start a number and is left whole. A doubled percent
// sign is a flex share divided by 100: "50%%" gives 0.5.
TEST(ValueUnits, parse_number) {
  struct row {
    const char16_t* text;
    uint32_t type;
    uint32_t units;
    double number;  // the integer, the length in units, the seconds or the radians
    const char16_t* rest;
  };
  const row rows[] = {
      {u"12", value::t_int, 0, 12, u""},
      {u"-12", value::t_int, 0, -12, u""},
      {u"3000000000", value::t_int64, 0, 3000000000.0, u""},
      {u"5n", value::t_int64, 0, 5, u""},
      {u"1.5px", value::t_length, value::unit_px, 1.5, u""},
      {u"1.5", value::t_float, 0, 1.5, u""},
      {u"50%%", value::t_length, value::unit_flex, 0.5, u""},
      {u"50%", value::t_length, value::unit_percent, 50, u""},
      {u"2*", value::t_length, value::unit_flex, 2, u""},
      {u"2fx", value::t_length, value::unit_flex, 2, u""},
      {u"3pr", value::t_length, value::unit_percent, 3, u""},
      {u"1ch", value::t_length, value::unit_ch, 1, u""},
      {u"1cm", value::t_length, value::unit_cm, 1, u""},
      {u"1dip", value::t_length, value::unit_dip, 1, u""},
      {u"1em", value::t_length, value::unit_em, 1, u""},
      {u"1ex", value::t_length, value::unit_ex, 1, u""},
      {u"1in", value::t_length, value::unit_in, 1, u""},
      {u"1mm", value::t_length, value::unit_mm, 1, u""},
      {u"1pt", value::t_length, value::unit_pt, 1, u""},
      {u"1pc", value::t_length, value::unit_pc, 1, u""},
      {u"1ppx", value::t_length, value::unit_ppx, 1, u""},
      {u"1rem", value::t_length, value::unit_rem, 1, u""},
      {u"1vw", value::t_length, value::unit_vw, 1, u""},
      {u"1vh", value::t_length, value::unit_vh, 1, u""},
      {u"7vmin", value::t_length, value::unit_vmin, 0, u""},
      {u"7vmax", value::t_length, value::unit_vmax, 0, u""},
      {u"12pxyz", value::t_length, value::unit_px, 12, u"yz"},
      {u"90deg", value::t_angle, value::angle_deg, 1.5707963, u""},
      {u"1rad", value::t_angle, value::angle_rad, 1, u""},
      {u"100grad", value::t_angle, value::angle_grad, 1.5707963, u""},
      {u"0.25turn", value::t_angle, value::angle_turn, 1.5707963, u""},
      {u"2s", value::t_duration, value::duration_s, 2, u""},
      {u"2sec", value::t_duration, value::duration_s, 2, u"ec"},
      {u"250ms", value::t_duration, value::duration_ms, 0.25, u""},
      {u".5px", value::t_undefined, 0, 0, u".5px"},
      {u"12xyz", value::t_undefined, 0, 0, u"xyz"},
      {u"abc", value::t_undefined, 0, 0, u"abc"},
  };
  for (const row& r : rows) {
    // The parser advances this local view, so the row keeps its full text for the failure
    // messages.
    wchars text(r.text);
    value v = value::parse_number(text);
    EXPECT_EQ(v.type(), r.type) << narrow(r.text);
    EXPECT_EQ(v.units(), r.units) << narrow(r.text);
    // A length is read from its stored integer, so 1.5px is 1500 / 1000. Other types go through
    // get_double, which gives 1.5707963 for 90deg.
    double got = v.type() == value::t_length ? v.raw_int() / 1000.0 : v.get_double();
    EXPECT_NEAR(got, r.number, 1e-6) << narrow(r.text);
    EXPECT_EQ(text, wchars(r.rest)) << narrow(r.text) << " left " << narrow(text);
  }
}

TEST(ValueUnits, from_number_unit_and_make_length) {
  // No unit at all makes a plain float, while an unknown unit makes the result undefined.
  EXPECT_EQ(value::from_number_unit(2.5, wchars()).type(), value::t_float);
  EXPECT_EQ(value::from_number_unit(2.5, u"q").type(), value::t_undefined);
  // Thousandths are cut toward zero, not rounded: 1.0019 px is 1001.9 and is stored as 1001, and
  // the negative one as -1001.
  EXPECT_EQ(value::make_length(1.0019, value::unit_px).raw_int(), 1001);
  EXPECT_EQ(value::make_length(-1.0019, value::unit_px).raw_int(), -1001);
  EXPECT_EQ(value::make_length(5, value::unit_keyword).raw_int(), 0);
  // 1e12 pixels would be 1e15 thousandths, far beyond 32 bits, and is stored as INT32_MIN.
  EXPECT_EQ(value::make_length(1e12, value::unit_px).raw_int(), INT32_MIN);
}

}  // namespace
