// Gradient calls through the gradient rows: the geometry of linear and radial gradients, their
// finished stops, the refusals that keep the old gradient, and the four-colour background.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "gool/color.h"
#include "html/style/declared_style.h"
#include "html/style/style.h"

namespace html {
namespace {

using testing::narrow_text;
using testing::styled;

length grad_pct(double n) { return length::from_number(n, length::percent); }
length grad_px(double n) { return length::from_number(n, length::px); }

// Copies the positions into a std::vector so that a row can compare its count and values in one
// check. Positions are fractions of the gradient line: 20% reads as 0.2.
std::vector<float> stop_positions(const gradient& g) {
  std::vector<float> out;
  for (const gradient_stop& s : g.stops) out.push_back(s.position);
  return out;
}

// Returns null both when there is no gradient and when it is of another kind, and the kind check
// is what makes the static_cast valid. The pointer belongs to the record, so the caller must hold
// the style handle while using it.
const linear_gradient* as_linear(const style& s) {
  return s.background_gradient && s.background_gradient->kind() == gradient::kind_linear
             ? static_cast<const linear_gradient*>(s.background_gradient.ptr())
             : nullptr;
}
const radial_gradient* as_radial(const style& s) {
  return s.background_gradient && s.background_gradient->kind() == gradient::kind_radial
             ? static_cast<const radial_gradient*>(s.background_gradient.ptr())
             : nullptr;
}

TEST(GradientCalls, LinearGeometryAndStops) {
  struct row {
    const char16_t* text;
    // An empty {} is an undefined length, which is expected where the text gives no such point.
    // "to right" sets just the start, at 0% 50%, while "left top, right bottom" sets both ends.
    length start_x, start_y, end_x, end_y;
    bool has_angle;
    std::vector<float> stops;
  } rows[] = {
      {u"background-gradient: linear-gradient(45deg, red, blue)", {}, {}, {}, {}, true, {0, 1}},
      {u"background-gradient: linear-gradient(to right, red 20%, blue)", grad_pct(0), grad_pct(50), {}, {}, false, {0.2f, 1}},
      {u"background-gradient: linear-gradient(left top, right bottom, red, blue)", grad_pct(0), grad_pct(0), grad_pct(100),
       grad_pct(100), false, {0, 1}},
      {u"background-gradient: linear-gradient(10px, red, lime, blue)", grad_px(10), grad_pct(50), {}, {}, false, {0, 0.5f, 1}},
      {u"background-gradient: linear-gradient(top 4px, red, blue)", grad_px(4), grad_pct(0), {}, {}, false, {0, 1}},
  };
  for (const row& r : rows) {
    auto s = styled(r.text);
    const linear_gradient* g = as_linear(*s);
    ASSERT_TRUE(g) << narrow_text(r.text);
    EXPECT_TRUE(g->start_x.equals(r.start_x) && g->start_y.equals(r.start_y)) << narrow_text(r.text);
    EXPECT_TRUE(g->end_x.equals(r.end_x) && g->end_y.equals(r.end_y)) << narrow_text(r.text);
    // An infinite angle marks a gradient defined by points, so has_angle is the opposite of isinf.
    EXPECT_EQ(std::isinf(g->angle), !r.has_angle) << narrow_text(r.text);
    // Stops without a position are spread over the line: red, lime, blue become 0, 0.5 and 1, and
    // "red 20%, blue" becomes 0.2 and 1.
    EXPECT_EQ(stop_positions(*g), r.stops) << narrow_text(r.text);
  }
  auto s = styled(u"background-gradient: linear-gradient(45deg, red, blue)");
  // Angles are kept in radians, so 45deg is pi / 4, about 0.785.
  EXPECT_NEAR(as_linear(*s)->angle, std::numbers::pi / 4, 1e-6);
  EXPECT_FALSE(get_style_property_by_name(*s, tool::chars("background-gradient")).is_undefined());
}

TEST(GradientCalls, RadialForms) {
  struct row {
    const char16_t* text;
    // In these rows an explicit radius gives shape 0 even after the word circle, circle without a
    // radius gives 1, and ellipse gives 2. Extent is 3 where no extent was taken from the text, as
    // with "circle 20px".
    int32_t shape, extent;
    length cx, cy, rx;
    size_t stops;
  } rows[] = {
      {u"background-gradient: radial-gradient(circle 20px at 10px 10px, red, blue)", 0, 3, grad_px(10), grad_px(10), grad_px(20), 2},
      {u"background-gradient: radial-gradient(ellipse farthest-side, red, white, blue)", 2, 2, {}, {}, {}, 3},
      {u"background-gradient: radial-gradient(center, circle closest-side, red, blue)", 1, 0, grad_pct(50), grad_pct(50), {}, 2},
      {u"background-gradient: radial-gradient(center, 5px, red, blue)", 0, 3, grad_pct(50), grad_pct(50), grad_px(5), 2},
      // Refused stops keep the new gradient with what was read so far.
      {u"background-gradient: radial-gradient(circle, red, blue)", 1, 3, {}, {}, {}, 0},
      {u"background-gradient: radial-gradient(center, closest-side, red, blue)", 2, 3, grad_pct(50), grad_pct(50), {}, 0},
  };
  for (const row& r : rows) {
    auto s = styled(r.text);
    const radial_gradient* g = as_radial(*s);
    ASSERT_TRUE(g) << narrow_text(r.text);
    EXPECT_EQ(g->shape, r.shape) << narrow_text(r.text);
    EXPECT_EQ(g->extent, r.extent) << narrow_text(r.text);
    EXPECT_TRUE(g->center_x.equals(r.cx) && g->center_y.equals(r.cy)) << narrow_text(r.text);
    EXPECT_TRUE(g->radius_x.equals(r.rx)) << narrow_text(r.text);
    // A count of 0 belongs to the rows whose stops were refused: the new gradient is stored with
    // its shape and centre but without colours.
    EXPECT_EQ(g->stops.length(), r.stops) << narrow_text(r.text);
  }
}

TEST(GradientCalls, RefusalsNoneAndFourColours) {
  // Sets a good 45deg gradient first and then the value under test. A finite angle together with
  // two stops shows that the first gradient is still there. It returns a bool because the record,
  // and the gradient g points to, may end with the call.
  auto kept = [](const char16_t* second) {
    std::u16string text = std::u16string(u"background-gradient: linear-gradient(45deg, red, blue); background-gradient: ") + second;
    auto s = styled(text.c_str());
    const linear_gradient* g = as_linear(*s);
    return g && !std::isinf(g->angle) && g->stops.length() == 2;
  };
  EXPECT_TRUE(kept(u"linear-gradient(red, blue)")) << "fewer than three arguments";
  EXPECT_TRUE(kept(u"conic-gradient(red, lime, blue)")) << "unknown name";
  EXPECT_TRUE(kept(u"12px")) << "not a call";
  auto bad_stop = styled(u"background-gradient: linear-gradient(to bottom, red 20px, blue)");
  // Unlike the refusals above, this value is accepted as a gradient before its stops are read. The
  // bad stop therefore leaves a new gradient with no stops.
  ASSERT_TRUE(as_linear(*bad_stop));
  EXPECT_EQ(as_linear(*bad_stop)->stops.length(), 0u) << "a stop at a length that is not a percentage";

  auto none = styled(u"foreground-gradient: none");
  // "none" stores the one shared null gradient, which is why pointers are compared. "initial"
  // instead empties the field, as the next check shows.
  EXPECT_EQ(none->foreground_gradient.ptr(), null_gradient::instance());
  auto reset = styled(u"background-gradient: linear-gradient(45deg, red, blue); background-gradient: initial");
  EXPECT_FALSE(reset->background_gradient);

  // Four colours make a gradient when they pair up. With red red blue blue the first two match and
  // the last two match, and the line ends at 0% 100%. With red blue blue red the outer and inner
  // pairs match, and it ends at 100% 0%. Four different colours make none.
  struct row {
    const char16_t* text;
    bool gradient;
    length end_x, end_y;
  } colours[] = {
      {u"background-color: red red blue blue", true, grad_pct(0), grad_pct(100)},
      {u"background-color: red blue blue red", true, grad_pct(100), grad_pct(0)},
      {u"background-color: red lime blue white", false, {}, {}},
  };
  for (const row& r : colours) {
    auto s = styled(r.text);
    // The first colour also becomes the plain background colour, whether or not a gradient was
    // made.
    EXPECT_EQ(s->background_color, styled(u"color: red")->color) << narrow_text(r.text);
    const linear_gradient* g = as_linear(*s);
    ASSERT_EQ(g != nullptr, r.gradient) << narrow_text(r.text);
    // The row of four different colours expects no gradient, so g is null here and must not be
    // read.
    if (!g) continue;
    EXPECT_TRUE(g->end_x.equals(r.end_x) && g->end_y.equals(r.end_y)) << narrow_text(r.text);
    EXPECT_EQ(g->stops[1].color, styled(u"color: blue")->color) << narrow_text(r.text);
  }
  auto paint = styled(u"fill: linear-gradient(45deg, red, blue)");
  // The fill property accepts the same gradient call but keeps the result in its own fill_paint
  // field.
  EXPECT_TRUE(paint->fill_paint);
}

}  // namespace
}  // namespace html
