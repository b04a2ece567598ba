/*
 * Runs two number conversions over tables of values, one row for each kind of input. to_double_or
 * answers with the caller's fallback for types it does not read, yet with 0 for some lengths, so
 * the two outcomes must stay distinct. to_int_rounded has no fallback and gives 0 where it finds
 * no number. Each row carries a name that is printed when its comparison fails.
 */
#include "tool/value/value_numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "tool/value/value.h"
#include "value_test_helpers.h"

namespace {

using tool::value;
using value_test::string_value;

// The enumeration row needs only its number, 4, so the table of names is null with a count of
// zero.
const tool::enum_def no_items = {nullptr, 0};

TEST(ValueNumbers, to_double_or) {
  struct {
    const char* name;
    value v;
    double expected;
  } cases[] = {
      {"int", value::make_int(-7), -7},
      {"float", value::make_float(2.25), 2.25},
      {"duration", value::make_duration(1.5), 1.5},
      {"angle", value::make_angle(0.5), 0.5},
      {"px", value::make_length(12.5, value::unit_px), 12.5},
      {"percent", value::make_length(-40, value::unit_percent), -40},
      {"ppx", value::make_length(3, value::unit_ppx), 3},
      {"rem", value::make_length(2, value::unit_rem), 2},
      {"number unit", value::make_length(7, 5), 0},
      {"keyword", value::make_length_keyword(5), 0},
      {"vmin", value::make_length(10, value::unit_vmin), 0},
      {"bool", value::make_bool(true), -1},
      {"int64", value::make_int64(5), -1},
      {"string", string_value(u"12"), -1},
      {"undefined", value(), -1},
      {"colour", value::make_color(3), -1},
  };
  // No converted row expects -1, so that result can only be the fallback. A length of 10 vmin
  // gives 0 instead, and so does a length keyword.
  for (const auto& c : cases) EXPECT_EQ(tool::to_double_or(c.v, -1), c.expected) << c.name;
}

// Floats round half away from zero, 2.5 to 3 and -2.5 to -3, while pixel lengths lose their
// fraction, 12.7 to 12. Wide integers and colours keep their low 32 bits: 0x100000005 becomes 5. A
// float outside the range, or NaN, becomes INT_MIN. Text is read as decimal up to the first other
// character, so "0x10" gives 0.
TEST(ValueNumbers, to_int_rounded) {
  struct {
    const char* name;
    value v;
    int32_t expected;
  } cases[] = {
      {"bool", value::make_bool(true), 1},
      {"int", value::make_int(-5), -5},
      {"int64 low bits", value::make_int64(0x100000005ll), 5},
      {"colour low bits", value::make_color(0xFFFFFFFF00000010ull), 16},
      {"half up", value::make_float(2.5), 3},
      {"half down", value::make_float(-2.5), -3},
      {"below half", value::make_float(2.49), 2},
      {"float out of range", value::make_float(1e12), INT_MIN},
      {"NaN", value::make_float(std::nan("")), INT_MIN},
      {"decimal text", string_value(u"42px"), 42},
      {"negative text", string_value(u"-12"), -12},
      {"no digits", string_value(u"abc"), 0},
      {"not hexadecimal", string_value(u"0x10"), 0},
      {"px truncates", value::make_length(12.7, value::unit_px), 12},
      {"negative px", value::make_length(-12.7, value::unit_px), -12},
      {"ppx", value::make_length(3, value::unit_ppx), 3},
      {"vh", value::make_length(50, value::unit_vh), 50},
      {"rem needs a context", value::make_length(2, value::unit_rem), 0},
      {"ch needs a context", value::make_length(2, value::unit_ch), 0},
      {"vmax", value::make_length(2, value::unit_vmax), 0},
      {"keyword", value::make_length_keyword(9), 0},
      {"enumeration", value::make_enum(&no_items, 4), 4},
      {"duration", value::make_duration(3), 0},
      {"undefined", value(), 0},
      {"array", value::make_array(2), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(tool::to_int_rounded(c.v), c.expected) << c.name;
}

}  // namespace
