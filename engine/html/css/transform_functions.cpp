// Scaling, skew and matrix transforms: plain numbers that need no element to apply.
#include <bit>
#include <cmath>

#include "html/css/call_value.h"
#include "html/css/transform.h"
#include "tool/containers/hash.h"
#include "tool/format/format.h"

namespace html {

namespace {

// A float's bit pattern, mixed; both zeros mix alike, as they compare equal.
uint32_t transform_mix(float f) { return tool::hash_uint32(f == 0 ? 0u : std::bit_cast<uint32_t>(f)); }

// Linear in t with no clamping: from 1 to 3 it gives 1.5 at t = 0.25, and 3.5 at t = 1.25.
float transform_blend(float a, float b, float t) { return a + (b - a) * t; }

// Scaling and skew hold two numbers that compare and blend alike.
template <class T>
bool transform_pair_equals(const T& self, const transform_t& other, float T::*a, float T::*b) {
  // The kind is tested first because static_cast checks nothing itself, and other may be any
  // transform_t.
  if (other.type_code() != self.type_code()) return false;
  const auto& o = static_cast<const T&>(other);
  // An exact comparison with no tolerance: a NaN in either number makes the pair unequal, even to
  // itself.
  return self.*a == o.*a && self.*b == o.*b;
}

// The member pointers pick the two fields, so one body serves sx and sy as well as ax and ay.
template <class T>
void transform_pair_blend(T& self, const transform_t& from, const transform_t& to, float t, float T::*a, float T::*b) {
  // Both ends must be of self's kind. Returning before any write leaves both of self's numbers as
  // they were, not half blended.
  if (from.type_code() != self.type_code() || to.type_code() != self.type_code()) return;
  const auto& f = static_cast<const T&>(from);
  const auto& g = static_cast<const T&>(to);
  // Each field is computed only from the same field of the two ends, so self may be the same
  // object as from or to.
  self.*a = transform_blend(f.*a, g.*a, t);
  self.*b = transform_blend(f.*b, g.*b, t);
}

}  // namespace

void x_scaling::apply(view*, element*, gool::affine_matrix& m) const { m.multiply({sx, 0, 0, sy, 0, 0}); }

bool x_scaling::equals(const transform_t& other) const {
  return transform_pair_equals(*this, other, &x_scaling::sx, &x_scaling::sy);
}

void x_scaling::interpolate(view*, element*, const transform_t& from, const transform_t& to, float t) {
  transform_pair_blend(*this, from, to, t, &x_scaling::sx, &x_scaling::sy);
}

tool::ustring x_scaling::to_css_text() const { return tool::format(u"scale(%f,%f)", double(sx), double(sy)); }

tool::value x_scaling::to_value() const {
  return make_call_value(u"scale", {tool::value::make_float(sx), tool::value::make_float(sy)});
}

// A sum ignores order, so scale(2,1) and scale(1,2) hash alike; a matching hash still has to be
// confirmed with equals.
uint32_t x_scaling::hash() const { return transform_mix(sx) + transform_mix(sy); }

// The tangent of ay comes before that of ax: with ax = pi/4 and ay = 0 the second number is 0 and
// the third about 1.
void x_skew::apply(view*, element*, gool::affine_matrix& m) const { m.multiply({1, std::tan(ay), std::tan(ax), 1, 0, 0}); }

bool x_skew::equals(const transform_t& other) const {
  return transform_pair_equals(*this, other, &x_skew::ax, &x_skew::ay);
}

void x_skew::interpolate(view*, element*, const transform_t& from, const transform_t& to, float t) {
  transform_pair_blend(*this, from, to, t, &x_skew::ax, &x_skew::ay);
}

tool::ustring x_skew::to_css_text() const {
  // The text drops the fraction of a degree: 0.5 radians is about 28.6 degrees and is written as
  // 28. to_value passes the angles on unrounded.
  return tool::format(u"skew(%d,%d)", whole_degrees(ax), whole_degrees(ay));
}

tool::value x_skew::to_value() const {
  return make_call_value(u"skew", {tool::value::make_angle(ax), tool::value::make_angle(ay)});
}

uint32_t x_skew::hash() const { return transform_mix(ax) + transform_mix(ay); }

void x_matrix::apply(view*, element*, gool::affine_matrix& m) const { m.multiply(values); }

bool x_matrix::equals(const transform_t& other) const {
  if (other.type_code() != matrix) return false;
  const gool::affine_matrix& o = static_cast<const x_matrix&>(other).values;
  const float a[] = {values.m11, values.m12, values.m21, values.m22, values.dx, values.dy};
  const float b[] = {o.m11, o.m12, o.m21, o.m22, o.dx, o.dy};
  // An absolute tolerance, the same for the four coefficients and the two offsets whatever their
  // size.
  constexpr double tolerance = double(1e-7f);
  // The test is written as "not within tolerance" so that a NaN difference, for which every
  // ordered comparison is false, counts as unequal.
  for (int i = 0; i < 6; ++i)
    if (!(std::fabs(double(a[i]) - double(b[i])) <= tolerance)) return false;
  return true;
}

tool::ustring x_matrix::to_css_text() const {
  const gool::affine_matrix& m = values;
  return tool::format(u"matrix(%f,%f,%f,%f,%f,%f)", double(m.m11), double(m.m12), double(m.m21), double(m.m22),
                      double(m.dx), double(m.dy));
}

tool::value x_matrix::to_value() const {
  const gool::affine_matrix& m = values;
  using V = tool::value;
  return make_call_value(u"matrix", {V::make_float(m.m11), V::make_float(m.m12), V::make_float(m.m21),
                                       V::make_float(m.m22), V::make_float(m.dx), V::make_float(m.dy)});
}

uint32_t x_matrix::hash() const {
  uint32_t h = 0;
  // Each step feeds the previous h into the next, over the fields in the order to_css_text writes
  // them.
  for (float f : {values.m11, values.m12, values.m21, values.m22, values.dx, values.dy})
    h = tool::hash_combine(h, transform_mix(f));
  return h;
}

}  // namespace html
