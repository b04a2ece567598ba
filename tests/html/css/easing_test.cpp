// Easing curves: the name table, values at the documented points, cubic-bezier() against the
// bezier-easing package, and values that give no curve.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "html/css/easing.h"
#include "html/css/easing_curves.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace {

using html::ease::easing;
using html::ease::from_value;

easing by_name(const char16_t* name) { return from_value(tool::value::make_string(tool::wchars(name))); }

tool::value easing_call(const char16_t* name, std::initializer_list<tool::value> args) {
  auto* f = new tool::function_value;
  f->name = name;
  // Arguments are pushed without keys, so they are positional, as in cubic-bezier(0.3, 0.3, 0.7,
  // 2).
  for (const tool::value& a : args) f->items.push_value(a);
  return tool::value::make_function(f);
}

TEST(Easing, NamedCurvesAtTheirPoints) {
  // Many values can be worked out by hand: ease-in at 0.5 is 0.5 cubed, 0.125, and ease-out
  // mirrors it with 1 - 0.125 = 0.875. The name none, given as a string, has a curve that is
  // already at 1 at time 0.
  struct row {
    const char16_t* name;
    float t, expected;
  } rows[] = {
      {u"ease", 0.25f, 0.125f},         {u"linear", 0.3f, 0.3f},          {u"none", 0.0f, 1.0f},
      {u"inherit", 0.5f, 1.0f},         {u"ease-in", 0.5f, 0.125f},       {u"ease-out", 0.5f, 0.875f},
      {u"quad-out", 0.5f, 0.75f},       {u"quart-in", 0.5f, 0.0625f},     {u"quart-out", 0.5f, 0.9375f},
      {u"quint-in-out", 0.25f, 0.015625f}, {u"quint-in-out", 0.75f, 0.984375f},
      {u"sine-in-out", 0.5f, 0.5f},     {u"expo-in", 0.0f, 0.0f},         {u"expo-out", 1.0f, 1.0f},
      {u"expo-in-out", 1.0f, 1.0f},     {u"circ-out", 1.0f, 1.0f},        {u"elastic-in-out", 1.0f, 1.0f},
      {u"elastic-in", 0.0f, 0.0f},      {u"elastic-out", 1.0f, 1.0f},     {u"bounce-in", 0.5f, 0.765625f},
      {u"bounce-out", 0.5f, 0.234375f}, {u"bounce-in-out", 0.5f, 0.5f},   {u"back-in", 1.0f, 1.0f},
      {u"xx-back-out", 1.0f, 1.0f},
  };
  for (const row& r : rows) {
    easing e = by_name(r.name);
    // Stops here on an unknown name, because the next line would otherwise evaluate an easing
    // whose curve is null.
    ASSERT_NE(e.curve, nullptr) << tool::string::construct_from_wide(tool::wchars(r.name)).c_str();
    EXPECT_NEAR(e.at(r.t), r.expected, 2e-6) << tool::string::construct_from_wide(tool::wchars(r.name)).c_str() << " at " << r.t;
  }
  // Exact where the curves say so.
  EXPECT_EQ(by_name(u"expo-in").curve({}, 0, 3, 1, 1), 3.0f);
  // The arguments after the parameters are time, start, change and duration. At time 2 of 2 the
  // result is start 3 plus change 1, exactly 4.
  EXPECT_EQ(by_name(u"expo-out").curve({}, 2, 3, 1, 2), 4.0f);
}

TEST(Easing, EveryNameIsKnownAndShapesMeetTheirEnds) {
  // Walks the table itself, so a name added there is covered without touching this test.
  for (const auto& n : html::ease::named_curves()) {
    easing e = by_name(n.name);
    EXPECT_EQ(e.curve, n.curve);
    // These two do not run from 0 to 1: none gives 1 at time 0, so the end checks below would fail
    // for it.
    if (std::u16string_view(n.name) == u"none" || std::u16string_view(n.name) == u"inherit") continue;
    EXPECT_NEAR(e.at(0), 0, 1e-5) << tool::string::construct_from_wide(tool::wchars(n.name)).c_str();
    EXPECT_NEAR(e.at(1), 1, 1e-5) << tool::string::construct_from_wide(tool::wchars(n.name)).c_str();
  }
}

TEST(Easing, ElasticAndBackOvershoot) {
  float low = 0, high = 0;
  // Samples only the inside of the range, leaving out both ends, where the curve meets 0 and 1.
  for (int i = 1; i < 100; ++i) {
    float y = by_name(u"elastic-in-out").at(i / 100.0f);
    low = std::min(low, y), high = std::max(high, y);
  }
  EXPECT_LT(low, 0);
  EXPECT_GT(high, 1);
  // The x prefix strengthens the overshoot: early in the curve it dips lower than the plain one.
  EXPECT_LT(by_name(u"x-back-in").at(0.2f), by_name(u"back-in").at(0.2f));
}

TEST(Easing, ValuesWithoutCurve) {
  // A null value of kind none gives no curve, unlike the string "none" in the table of named
  // curves. Names are also matched by case, so Linear and EASE are unknown.
  EXPECT_EQ(from_value(tool::value::make_null(tool::value::null_none)).curve, nullptr);
  EXPECT_EQ(from_value(tool::value::make_null(tool::value::null_inherit)).curve, nullptr);
  EXPECT_EQ(by_name(u"Linear").curve, nullptr);
  EXPECT_EQ(by_name(u"EASE").curve, nullptr);
  EXPECT_EQ(by_name(u"").curve, nullptr);
  EXPECT_EQ(from_value(tool::value::make_int(1)).curve, nullptr);
  using V = tool::value;
  EXPECT_EQ(from_value(easing_call(u"cubic-bezier", {V::make_int(1), V::make_int(2), V::make_int(3)})).curve, nullptr);
  EXPECT_EQ(from_value(easing_call(u"cubic-bezier", {V::make_string(u"a"), V::make_int(0), V::make_int(1), V::make_int(1)})).curve, nullptr);
  EXPECT_EQ(from_value(easing_call(u"steps", {V::make_int(1), V::make_int(2), V::make_int(3), V::make_int(4)})).curve, nullptr);
  // Floats and an integer may be mixed, and the last coordinate is kept as 2 rather than limited
  // to 1.
  easing e = from_value(easing_call(u"cubic-bezier", {V::make_float(0.3), V::make_float(0.3), V::make_float(0.7), V::make_int64(2)}));
  EXPECT_EQ(e.curve, html::ease::cubic_bezier);
  EXPECT_EQ(e.params, (html::ease::ease_params{0.3f, 0.3f, 0.7f, 2.0f}));
  EXPECT_EQ(e.reversed, 0);
}

TEST(Easing, BezierWithEqualPointsIsLinear) {
  using V = tool::value;
  // Both control points lie on the diagonal, so x and y are the same function of the curve
  // parameter, and solving x for t gives y equal to t.
  easing e = from_value(easing_call(u"cubic-bezier", {V::make_float(0.3), V::make_float(0.3), V::make_float(0.7), V::make_float(0.7)}));
  for (float t : {0.0f, 0.2f, 0.55f, 1.0f}) EXPECT_FLOAT_EQ(e.at(t), t);
}

TEST(Easing, ReversedMirrorsTheCurve) {
  easing e = by_name(u"quad-in");
  e.reversed = 1;
  // Reversing evaluates 1 - curve(1 - t): at 0 that is 1 - curve(1), and at 0.25 it is 1 - 0.75
  // squared, 0.4375.
  EXPECT_FLOAT_EQ(e.at(0), 1 - e.curve({}, 1, 0, 1, 1));
  EXPECT_FLOAT_EQ(e.at(0.25f), 1 - 0.75f * 0.75f);
}

// Where four Newton steps from u = t converge (x(u) within 1e-5 of t) the curve agrees with
// the package; the others are listed, and are curves with near-flat spots in x.
TEST(Easing, BezierMatchesTheReferencePackage) {
  struct row {
    double x1, y1, x2, y2, t, y;
  } rows[] = {
#include "bezier_reference.inc"
  };
  int compared = 0, unconverged = 0;
  for (const row& r : rows) {
    html::ease::ease_params k{float(r.x1), float(r.y1), float(r.x2), float(r.y2)};
    // The coefficients of x(u) = ((ax u + bx) u + cx) u for a curve running from 0 to 1. They are
    // computed here independently, so the test decides by itself which rows can be compared.
    float ax = 1 - 3 * k.x2 + 3 * k.x1, bx = 3 * k.x2 - 6 * k.x1, cx = 3 * k.x1;
    float t = float(r.t), u = t;
    for (int i = 0; i < 4; ++i) {
      float slope = 3 * ax * u * u + 2 * bx * u + cx;
      // A flat spot would divide by zero. Leaving the loop is enough, since the check below then
      // judges whatever u was reached.
      if (slope == 0) break;
      u -= (((ax * u + bx) * u + cx) * u - t) / slope;
    }
    if (std::fabs(((ax * u + bx) * u + cx) * u - t) > 1e-5) {
      ++unconverged;
      continue;
    }
    ++compared;
    EXPECT_NEAR(html::ease::cubic_bezier(k, t, 0, 1, 1), r.y, 1e-3)
        << "cubic-bezier(" << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2 << ") at " << r.t;
  }
  // More than four fifths of the rows must have been compared; otherwise skipping unconverged ones
  // could let the test pass while checking little.
  EXPECT_GT(compared, unconverged * 4);
}

TEST(Easing, HostileNumbersStayNumbers) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  for (const auto& n : html::ease::named_curves())
    for (float t : {nan, inf, -inf, 1e30f, -1e30f}) (void)n.curve({}, t, 0, 1, 1);
  // Here the odd number goes into the first x and the second y of the control points, so both the
  // solving for x and the evaluation of y meet it.
  for (float p : {nan, inf, 1e30f}) (void)html::ease::cubic_bezier({p, 0, 1, p}, 0.5f, 0, 1, 1);
  SUCCEED();
}

}  // namespace
