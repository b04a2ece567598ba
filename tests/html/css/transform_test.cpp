// Transform values: points mapped through the matrices they build, their text and script forms,
// equality, hashes and blending, and the transform list.
#include "html/css/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "html/css/value_fixture.h"
#include "tool/value/value_objects.h"

namespace {

using html::length;
using value_fixture::css_length;
using value_fixture::sized_element;
using value_fixture::value_view;

// The temporary narrow string lives until the end of the statement, long enough for its characters
// to be copied into the result.
std::string transform_text(const html::transform_t& t) { return tool::string::construct_from_wide(t.to_css_text()).c_str(); }

// Where the point lands after the transform is applied to an identity matrix.
gool::pointf map_point(const html::transform_t& t, html::view* v, html::element* e, float x, float y) {
  gool::affine_matrix m;
  t.apply(v, e, m);
  m.map(x, y);
  return {x, y};
}

TEST(TransformValues, TranslationResolvesAgainstTheBorderBox) {
  value_view view;
  tool::handle<sized_element> e(new sized_element);
  e->size = {200, 40};
  html::x_translation t;
  t.x = css_length(u"50%");
  t.y = css_length(u"10px");
  // Half of the box's width of 200 is 100, so x becomes 1 + 100 = 101, and y becomes 2 + 10 = 12.
  gool::pointf p = map_point(t, &view, e.ptr(), 1, 2);
  EXPECT_FLOAT_EQ(p.x, 101);
  EXPECT_FLOAT_EQ(p.y, 12);
}

TEST(TransformValues, RotationTurnsAboutItsOrigin) {
  value_view view;
  html::x_rotation r;
  r.angle = float(M_PI / 2);
  // A positive angle turns the x axis towards y, so a quarter turn takes (1, 0) to (0, 1). The
  // float angle is not exactly a quarter turn, hence the tolerance.
  gool::pointf p = map_point(r, &view, nullptr, 1, 0);
  EXPECT_NEAR(p.x, 0, 1e-6);
  EXPECT_NEAR(p.y, 1, 1e-6);
  r.origin_x = css_length(u"10px");
  r.origin_y = css_length(u"10px");
  p = map_point(r, &view, nullptr, 20, 10);  // 10 to the right of the origin
  // Relative to (10, 10) the point is (10, 0), which turns to (0, 10) and lands at (10, 20).
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 20, 1e-5);
  r.origin_y = length();  // one origin alone turns about the current origin
  // Had origin_x still counted, with 0 for y, the point (1, 0) would land at (10, -9) and not at
  // (0, 1).
  p = map_point(r, &view, nullptr, 1, 0);
  EXPECT_NEAR(p.x, 0, 1e-6);
  EXPECT_NEAR(p.y, 1, 1e-6);
}

TEST(TransformValues, ScaleSkewAndMatrixMapPoints) {
  html::x_scaling s;
  s.sx = 2, s.sy = 3;
  gool::pointf p = map_point(s, nullptr, nullptr, 5, 7);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 21);
  html::x_skew k;
  k.ax = float(M_PI / 4);
  // The tangent of 45 degrees is 1, so x grows by the whole of y, 0 + 10 * 1 = 10, and y stays as
  // it is.
  p = map_point(k, nullptr, nullptr, 0, 10);
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 10, 1e-5);
  html::x_matrix m;
  m.values = {1, 0, 0, 1, 5, -5};
  p = map_point(m, nullptr, nullptr, 1, 1);
  EXPECT_EQ(p.x, 6);
  EXPECT_EQ(p.y, -4);
}

TEST(TransformValues, ListsApplyInOrder) {
  html::transforms list;
  auto* move = new html::x_translation;
  move->x = css_length(u"10px");
  auto* scale = new html::x_scaling;
  scale->sx = 2;
  list.items.push(move);
  list.items.push(scale);
  gool::affine_matrix m;
  list.apply(nullptr, nullptr, m);
  float x = 1, y = 0;
  m.map(x, y);
  // (1 + 10) * 2 = 22; scaling first would give 1 * 2 + 10 = 12.
  EXPECT_EQ(x, 22) << "moved, then scaled";
  EXPECT_EQ(list.at(1).ptr(), scale);
  // An index past the end or below 0 gives a null handle.
  EXPECT_EQ(list.at(2).ptr(), nullptr);
  EXPECT_EQ(list.at(-1).ptr(), nullptr);
}

TEST(TransformValues, TextForms) {
  html::x_rotation r;
  r.angle = 0.5f;
  html::x_skew k;
  k.ax = 0.25f;
  html::x_scaling s;
  s.sx = 1.5f;
  html::x_matrix m;
  html::x_translation t;
  html::x_translation mixed;
  mixed.x = css_length(u"50%");
  mixed.y = css_length(u"1.5em");
  // Angles are written in whole degrees, cut off and not rounded: 0.5 rad is about 28.65 degrees
  // and gives 28, 0.25 rad is about 14.32 and gives 14.
  struct row {
    const html::transform_t& t;
    const char* text;
  } rows[] = {
      {r, "rotate(28)"},
      {k, "skew(14,0)"},
      {t, "translate(0ppx,0ppx)"},
      {mixed, "translate(50%,1.5em)"},
      {s, "scale(1.500000,1.000000)"},
      {m, "matrix(1.000000,0.000000,0.000000,1.000000,0.000000,0.000000)"},
  };
  for (const row& r : rows) EXPECT_EQ(transform_text(r.t), r.text);
  html::x_rotation huge;
  // Infinity does not fit into whole degrees and stops at the largest 32-bit int; NaN has no place
  // in that range and becomes 0.
  huge.angle = std::numeric_limits<float>::infinity();
  EXPECT_EQ(transform_text(huge), "rotate(2147483647)");
  huge.angle = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(transform_text(huge), "rotate(0)");
  (void)huge.hash();
}

TEST(TransformValues, ScriptValues) {
  html::x_rotation r;
  r.angle = 0.5f;
  tool::value v = r.to_value();
  ASSERT_TRUE(v.is_function());
  EXPECT_EQ(v.get_function()->name, u"rotate");
  EXPECT_EQ(v.get_function()->items.value_at(0).type(), tool::value::t_angle);
  tool::value t = html::x_translation().to_value();
  EXPECT_EQ(t.get_function()->name, u"translate");
  // Default parameters are written out too: two offsets for a translation, six numbers for a
  // matrix.
  EXPECT_EQ(t.get_function()->items.size(), 2u);
  EXPECT_EQ(html::x_matrix().to_value().get_function()->items.size(), 6u);
}

TEST(TransformValues, EqualityAndHashes) {
  html::x_rotation r;
  r.angle = 1;
  r.origin_x = css_length(u"5px");
  r.origin_y = css_length(u"50%");
  tool::handle<html::transform_t> copy = r.clone();
  EXPECT_TRUE(copy->equals(r));
  EXPECT_EQ(copy->hash(), r.hash());
  EXPECT_FALSE(r.make_default()->equals(r));
  html::x_scaling a, b;
  // The two zeros compare equal but differ in their bits, so a hash of the unchanged bits would
  // break the rule that equal values hash alike.
  a.sx = 0.0f, b.sx = -0.0f;
  EXPECT_TRUE(a.equals(b));
  EXPECT_EQ(a.hash(), b.hash());
  a.sx = b.sx = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(a.equals(b)) << "NaN equals nothing";
  html::x_skew k;
  EXPECT_FALSE(k.equals(html::x_scaling())) << "another kind";
  html::x_matrix m1, m2;
  // Matrices compare with a small tolerance: a difference of 5e-8 passes as equal, 1e-6 does not.
  m2.values.dx = 5e-8f;
  EXPECT_TRUE(m1.equals(m2));
  m2.values.dx = 1e-6f;
  EXPECT_FALSE(m1.equals(m2));
  EXPECT_EQ(html::x_translation().hash(), html::x_translation().hash());
}

TEST(TransformValues, Interpolation) {
  html::x_scaling from, to, out;
  to.sx = 3, to.sy = 5;
  // A default scale is 1 on both axes: 1 + (3 - 1) * 0.5 = 2 and 1 + (5 - 1) * 0.5 = 3.
  out.interpolate(nullptr, nullptr, from, to, 0.5f);
  EXPECT_EQ(out.sx, 2);
  EXPECT_EQ(out.sy, 3);
  html::x_rotation r1, r2, r;
  r2.angle = 2;
  r.interpolate(nullptr, nullptr, r1, r2, 0.25f);
  EXPECT_EQ(r.angle, 0.5f);
  html::x_matrix m, m_to;
  m_to.values = {3, 3, 3, 3, 3, 3};
  // At 0.7 the target is the nearer end, yet the result stays the identity, so there is no jump to
  // the target either.
  m.interpolate(nullptr, nullptr, html::x_matrix(), m_to, 0.7f);
  EXPECT_TRUE(m.equals(html::x_matrix())) << "a matrix does not blend";
  value_view view;
  html::x_translation t1, t2, t;
  t1.x = css_length(u"10px");
  t2.x = css_length(u"30px");
  t.interpolate(&view, nullptr, t1, t2, 0.5f);
  EXPECT_EQ(t.x, css_length(u"20px"));
  // Here from is a scaling and r2 a rotation, so out keeps the 2 of the first blend.
  out.interpolate(nullptr, nullptr, from, r2, 0.5f);  // kinds that do not match leave it
  EXPECT_EQ(out.sx, 2);
}

}  // namespace
