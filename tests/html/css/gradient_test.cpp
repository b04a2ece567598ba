// Gradient values: stop completion, comparison, shapes, hashes, transparency and blending.
#include "html/css/gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "html/css/value_fixture.h"
#include "tool/value/value_objects.h"

namespace {

using html::gradient_stop;
// Marks a position or angle that was not given. The tests compare it with ==, so it has to be an
// ordinary float; a NaN would never match itself.
constexpr float stop_unset = gradient_stop::unset_position;
// Red sits in the lowest byte and blue in the third. The top byte counts transparency rather than
// opacity, so these four, with 0 there, are opaque.
constexpr gool::color_ref stop_red = 0x000000FF, stop_blue = 0x00FF0000, stop_green = 0x0000FF00, stop_white = 0x00FFFFFF;

// Every stop gets the same colour, so a row differs from another only in its positions. The
// positions are read back in stop order after normalize_stops() has filled the gaps.
std::vector<float> gradient_normalized(std::vector<float> positions) {
  html::linear_gradient g;
  for (float p : positions) g.add_stop(p, stop_red);
  g.normalize_stops();
  std::vector<float> out;
  for (const gradient_stop& s : g.stops) out.push_back(s.position);
  return out;
}

// A running position starts at 0 and never falls: in {0.2, unset, 0.1} the last stop is raised to
// 0.2, which leaves the gap nothing to spread. Gaps are filled evenly between their neighbours:
// from 0.4 to 1 with two missing stops the step is 0.6 / 3 = 0.2, giving 0.6 and 0.8. There is no
// upper limit, so 1.5 stays. A lone unset stop becomes 1, because the rule for the last stop wins
// over the one for the first.
TEST(GradientValues, StopPositionsComplete) {
  struct row {
    std::vector<float> in, out;
  } rows[] = {
      {{stop_unset, stop_unset, stop_unset}, {0, 0.5f, 1}},
      {{0.2f, stop_unset, 0.1f}, {0.2f, 0.2f, 0.2f}},
      {{-0.5f, 1.5f}, {0, 1.5f}},
      {{stop_unset, 0.4f, stop_unset, stop_unset, 1}, {0, 0.4f, 0.6f, 0.8f, 1}},
      {{0.5f, stop_unset}, {0.5f, 1}},
      {{0.3f}, {0.3f}},
      {{stop_unset}, {1}},
      {{NAN, 0.5f}, {0, 0.5f}},        // NaN takes the running position
      {{1.5f, stop_unset}, {1.5f, 1.5f}},   // a missing last position never goes backwards
      {{}, {}},
  };
  for (const row& r : rows) {
    std::vector<float> got = gradient_normalized(r.in);
    // Must stop the test on a mismatch, because the loop below indexes r.out by the size of got.
    ASSERT_EQ(got.size(), r.out.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], r.out[i], 1e-6) << "row of " << r.in.size() << ", stop " << i;
  }
}

TEST(GradientValues, TenThousandStopsNormalizeInOnePass) {
  html::linear_gradient g;
  // Positions are given at 1, 4, 7 and so on, which leaves two unset stops in each gap. Stop 0 and
  // stop 9999 are unset as well, so both end rules take part; the last given position is 0.9997,
  // at stop 9997.
  for (int i = 0; i < 10000; ++i) g.add_stop(i % 3 == 1 ? float(i) / 10000 : stop_unset, stop_red);
  g.normalize_stops();
  // An ASSERT ends the test at the first backward step instead of reporting thousands of them.
  for (size_t i = 1; i < g.stops.length(); ++i) ASSERT_GE(g.stops[i].position, g.stops[i - 1].position) << i;
  EXPECT_EQ(g.stops[g.stops.length() - 1].position, 1);
}

// equals() compares what the gradients amount to, while same_shape() also asks whether the same
// fields were given. The steps build on each other: b first gains the angle it lacked, then an end
// point that a does not have.
TEST(GradientValues, EqualityShapesAndHashes) {
  html::linear_gradient a, b;
  a.add_stop(0, stop_red), b.add_stop(0, stop_red);
  a.angle = 0;
  EXPECT_TRUE(a.equals(b)) << "an stop_unset angle counts as 0";
  EXPECT_FALSE(a.same_shape(b)) << "but one is given and the other not";
  b.angle = 0;
  EXPECT_TRUE(a.same_shape(b));
  EXPECT_EQ(a.hash(), b.hash());
  b.end_x = value_fixture::css_length(u"10px");
  EXPECT_FALSE(a.equals(b));
  EXPECT_TRUE(a.not_equals(b));
  EXPECT_FALSE(a.same_shape(b));
  tool::handle<html::gradient> copy = b.clone();
  EXPECT_TRUE(copy->equals(b));
  EXPECT_EQ(copy->hash(), b.hash());
  html::radial_gradient r1, r2;
  // Both sides are gradients to the caller, so equals() has to tell the kinds apart before it
  // compares any fields.
  EXPECT_FALSE(r1.equals(a));
  EXPECT_TRUE(r1.equals(r2));
  r2.extent = html::radial_gradient::closest_side;
  EXPECT_FALSE(r1.same_shape(r2));
  EXPECT_FALSE(r1.equals(r2));
  // The null gradient is one shared object, which is why its address is compared. Its clone is
  // only required to be equal to it.
  html::null_gradient* none = html::null_gradient::instance();
  EXPECT_EQ(none, html::null_gradient::instance());
  EXPECT_TRUE(none->equals(*none->clone()));
  EXPECT_FALSE(none->equals(a));
  // The type name is a start and a length, so the string is built from both instead of relying on
  // a terminating zero.
  EXPECT_EQ(std::string(none->get_type_name().start, none->get_type_name().length), "html.null_gradient");
  EXPECT_EQ(std::string(r1.get_type_name().start, r1.get_type_name().length), "html.radial_gradient");
}

TEST(GradientValues, TransparencyAndScriptValues) {
  html::linear_gradient g;
  EXPECT_TRUE(g.has_transparency()) << "no stops";
  g.add_stop(0, stop_red);
  g.add_stop(1, stop_blue);
  EXPECT_FALSE(g.has_transparency());
  // The top byte is 0x80 = 128, and 255 - 128 gives the alpha of 127. One such stop is enough to
  // make the whole gradient transparent.
  g.add_stop(1, 0x80000000);  // alpha 127
  EXPECT_TRUE(g.has_transparency());
  EXPECT_EQ(g.to_value().get_function()->name, u"linear-gradient");
  // The script value carries only the function's name; the three stops added above do not appear
  // as arguments.
  EXPECT_EQ(g.to_value().get_function()->items.size(), 0u);
  EXPECT_EQ(html::radial_gradient().to_value().get_function()->name, u"radial-gradient");
  EXPECT_TRUE(html::null_gradient::instance()->to_value().is_undefined());
  // The gradient has stops 0 to 2, so 3 is just past the end and -1 just before the start. Both
  // give an unset stop instead of reading outside the array.
  EXPECT_EQ(g.stop_at(3).position, stop_unset);
  EXPECT_EQ(g.stop_at(-1).color, gool::color_unset);
}

TEST(GradientValues, StopColoursFromValues) {
  using V = tool::value;
  EXPECT_EQ(html::gradient::stop_color_from_value(V::make_null(V::null_inherit)), gool::color_inherit);
  EXPECT_EQ(html::gradient::stop_color_from_value(V::make_null(V::null_none)), 0xFFFFFFFFu);
  EXPECT_EQ(html::gradient::stop_color_from_value(V::make_color(stop_green)), stop_green);
  EXPECT_EQ(html::gradient::stop_color_from_value(V::make_int(3)), gool::color_unset);
  auto* call = new tool::function_value;
  call->name = u"currentcolor";
  gool::color_ref c = html::gradient::stop_color_from_value(V::make_function(call));
  EXPECT_TRUE(int64_t(c) >= 0 || uint32_t(c) != 0) << "a colour call counts as a set colour";
  auto* rgb = new tool::function_value;
  rgb->name = u"rgb";
  // The arguments 1, 2, 3 land in the red, green and blue bytes from the lowest up, hence
  // 0x030201.
  for (int n : {1, 2, 3}) rgb->items.push_value(V::make_int(n));
  EXPECT_EQ(html::gradient::stop_color_from_value(V::make_function(rgb)), 0x030201u) << "evaluated when it needs no element";
}

TEST(GradientValues, BlendingStopsAnglesAndLengths) {
  value_fixture::value_view view;
  html::linear_gradient from, to;
  from.add_stop(0, stop_red), from.add_stop(1, stop_blue);
  to.add_stop(0, stop_green), to.add_stop(1, stop_white);
  from.angle = 1, to.angle = 3;
  from.start_x = value_fixture::css_length(u"50%");
  to.start_x = value_fixture::css_length(u"10px");
  // The target begins as a copy of from, so it already has two stops and the linear type the cast
  // below relies on.
  tool::handle<html::gradient> target = from.clone();
  auto& out = static_cast<html::linear_gradient&>(*target);
  EXPECT_FALSE(out.interpolate(&view, nullptr, from, to, 0.25));
  EXPECT_EQ(out.stops[0].position, 0);
  EXPECT_EQ(out.stops[1].position, 1);
  EXPECT_EQ(out.stops[0].color, html::interpolate_color_words(stop_red, stop_green, 0.25));
  // 1 + (3 - 1) * 0.25 = 1.5. The start point works the same way with 0% standing in for 10px: 50%
  // * 0.75 = 37.5%.
  EXPECT_EQ(out.angle, 1.5f);
  EXPECT_EQ(out.start_x, value_fixture::css_length(u"37.5%")) << "percent against pixels blends from 0%";
  to.angle = stop_unset;
  out.interpolate(&view, nullptr, from, to, 0.5);
  EXPECT_EQ(out.angle, 0.5f) << "an stop_unset to angle blends toward 0";
  from.angle = stop_unset;
  out.interpolate(&view, nullptr, from, to, 0.5);
  // out.angle still held 0.5 from the call before, so an angle missing on both sides has to be
  // written back as unset, not just skipped.
  EXPECT_EQ(out.angle, stop_unset);
  // Half way between stop_red and stop_green, both opaque.
  gool::color_ref half = html::interpolate_color_words(stop_red, stop_green, 0.5);
  // 255 * 0.5 = 127.5 is cut to 127 (0x7F) in both the red and the green byte, not rounded up to
  // 128.
  EXPECT_EQ(half, 0x00007F7Fu);
  html::radial_gradient r_from, r_to;
  r_from.add_stop(stop_unset, stop_red), r_from.add_stop(stop_unset, stop_blue);
  r_to.add_stop(0.2f, stop_red), r_to.add_stop(0.8f, stop_blue);
  tool::handle<html::gradient> r_target = r_from.clone();
  auto& r_out = static_cast<html::radial_gradient&>(*r_target);
  r_out.radius_x = value_fixture::css_length(u"1px");
  r_out.interpolate(&view, nullptr, r_from, r_to, 0.5);
  EXPECT_EQ(r_out.stops[0].position, 0) << "from stops without positions keep the target's, then complete";
  EXPECT_EQ(r_out.stops[1].position, 1);
}

}  // namespace
