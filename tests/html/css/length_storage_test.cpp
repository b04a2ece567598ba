// Lengths as the computed style stores them: numbers in thousandths, the style code's equality
// and hash, bounds and expression programs shared by reference.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "html/css/length.h"
#include "tool/eval/conduit.h"
#include "tool/value/value.h"

namespace {

using html::length;
using tool::eval::conduit;

// A calc length over a program of the given code byte and constant.
length calc_length(uint8_t op, int32_t constant, conduit* next = nullptr) {
  // This handle is gone when the function returns, so the length has to hold its own reference to
  // the program.
  tool::handle<conduit> program(new conduit(tool::chars(), next));
  program->code.push(op);
  program->add_constant(tool::value::make_int(constant));
  length l;
  l.from_value(tool::value::make_functor(program.ptr()), length::mode_pixels);
  return l;
}

// The constructor takes thousandths, so 10 pixels are passed as 10000. Only a minimum is set; the
// maximum stays undefined.
length bounded(int32_t px, int32_t min_px) {
  length l(px * 1000, length::px);
  l.set_min(length(min_px * 1000, length::px));
  return l;
}

TEST(LengthStorage, SetNumberRoundsTruncatesAndSaturates) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct row {
    const char* name;
    double x;
    int32_t unit;
    int32_t expected_unit;
    int32_t stored;
  } rows[] = {
      {"pixels in thousandths", 2.5, length::px, length::px, 2500},
      {"half away from zero", -0.0005, length::px, length::px, -1},
      {"keyword truncated", 7.9, length::keyword, length::keyword, 7},
      {"font step truncated toward zero", -3.7, length::font_step, length::font_step, -3},
      {"huge saturates", 1e300, length::px, length::px, INT32_MAX},
      {"huge negative saturates", -1e300, length::em, length::em, -INT32_MAX},
      {"huge keyword saturates", 1e12, length::keyword, length::keyword, INT32_MAX},
      {"NaN is not set", nan, length::px, length::undefined, 0},
  };
  for (const row& r : rows) {
    length l = length::from_number(r.x, r.unit);
    EXPECT_EQ(l.unit(), r.expected_unit) << r.name;
    EXPECT_EQ(l.stored(), r.stored) << r.name;
    EXPECT_TRUE(l.get_min().is_undefined()) << r.name;
  }
  EXPECT_EQ(length::to_fixed(1.2345), 1235);
  EXPECT_EQ(length::to_fixed(nan), INT32_MIN);
  // 3000000 * 1000 does not fit in 32 bits, so integer input has to saturate as well instead of
  // wrapping around.
  EXPECT_EQ(length::from_int(3000000, length::px).stored(), INT32_MAX);
  EXPECT_EQ(length::make_ppx(-3000000).stored(), -INT32_MAX);
}

// equals() treats two zeros as the same whatever their units, but a zero is not the same as a
// length that was never set. Calc lengths are compared by the code and constants of their
// programs, not by address: each calc_length() call builds a new one.
TEST(LengthStorage, StyleEquality) {
  length undefined;
  struct row {
    const char* name;
    length a, b;
    bool equal;
  } rows[] = {
      {"0px and 0%", length(0, length::px), length(0, length::percent), true},
      {"0px and not set", length(0, length::px), undefined, false},
      {"not set and not set", undefined, undefined, true},
      {"1px and 1%", length(1000, length::px), length(1000, length::percent), false},
      {"with and without a minimum", bounded(10, 5), length(10000, length::px), false},
      {"same minimum", bounded(10, 5), bounded(10, 5), true},
      {"equal programs", calc_length(3, 7), calc_length(3, 7), true},
      {"programs with other constants", calc_length(3, 7), calc_length(3, 8), false},
      {"programs with other code", calc_length(3, 7), calc_length(4, 7), false},
  };
  for (const row& r : rows) {
    EXPECT_EQ(r.a.equals(r.b), r.equal) << r.name;
    // Checked in both directions, since a rule for zeros or bounds that looks at one side only
    // would pass in one order and fail in the other.
    EXPECT_EQ(r.b.equals(r.a), r.equal) << r.name;
    // Equal hashes are asked for only when the units match as well, so the pair 0px and 0% is not
    // held to it.
    if (r.equal && r.a.unit() == r.b.unit()) {
      EXPECT_EQ(r.a.hash(), r.b.hash()) << r.name;
    }
  }
  EXPECT_FALSE(length(0, length::px) == length(0, length::percent)) << "operator== stays exact";
}

TEST(LengthStorage, ProgramsChainAndOutliveTheirSource) {
  tool::handle<conduit> tail(new conduit());
  tail->code.push(9);
  length chained = calc_length(3, 7, tail.ptr());
  uint32_t first = chained.hash();
  // Hashing twice has to give the same number, so walking the chain must not alter the program.
  EXPECT_EQ(chained.hash(), first);
  EXPECT_NE(first, calc_length(3, 7).hash());
  EXPECT_FALSE(chained.equals(calc_length(3, 7)));
  // Both lengths link to the same tail object, while their own programs were built separately.
  EXPECT_TRUE(chained.equals(calc_length(3, 7, tail.ptr())));

  // The source is cleared and then destroyed before target is checked, so the copy has to keep the
  // program alive by itself, and clearing one length must not empty a program the other still
  // uses.
  length target;
  {
    length source = calc_length(5, 1);
    target = source;
    source.clear();
  }
  EXPECT_EQ(target.unit(), length::calc);
  EXPECT_TRUE(target.equals(calc_length(5, 1)));
}

}  // namespace
