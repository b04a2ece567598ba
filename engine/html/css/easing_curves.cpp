// The tweening curves in single precision: polynomial, sine, exponential, circular, elastic,
// overshooting back, bounce and cubic Bezier. Each returns b + c * y for progress p = t / d.
#include <cmath>

#include "html/css/easing_curves.h"

namespace html::ease {

namespace {

using P = const ease_params&;

// Ignores the time and gives the end value from the first moment, so a transition with this curve
// jumps instead of moving.
float end_curve(P, float, float b, float c, float) { return b + c; }
float linear_curve(P, float t, float b, float c, float d) { return b + c * (t / d); }

float quad_in(P, float t, float b, float c, float d) { float p = t / d; return b + c * p * p; }
float quad_out(P, float t, float b, float c, float d) { float p = t / d; return b + c * (-p * (p - 2)); }
// s runs from 0 to 2, one unit for each half. s = 0.5 gives 0.125 and s = 1.5 gives 0.875; both
// formulas give 0.5 at s = 1, so the halves join without a jump.
float quad_in_out(P, float t, float b, float c, float d) {
  float s = 2 * t / d;
  if (s < 1) return b + c * (s * s / 2);
  return b + c * (-((s - 1) * (s - 3) - 1) / 2);
}

// Powers 3 to 5 share their shape: in p^n, out 1 -/+ (p-1)^n, in-out by halves.
template <int N>
float power_of(float x) {
  float r = x;
  for (int i = 1; i < N; ++i) r *= x;
  return r;
}
template <int N>
float power_in(P, float t, float b, float c, float d) { return b + c * power_of<N>(t / d); }
template <int N>
float power_out(P, float t, float b, float c, float d) {
  // q runs from -1 to 0, where an odd power is negative and an even one positive, hence the two
  // forms. At p = 0.5, N = 3 gives -0.125 + 1 = 0.875 and N = 4 gives 1 - 0.0625 = 0.9375.
  float q = t / d - 1;
  return b + c * (N % 2 ? power_of<N>(q) + 1 : 1 - power_of<N>(q));
}
template <int N>
float power_in_out(P, float t, float b, float c, float d) {
  float s = 2 * t / d;
  if (s < 1) return b + c * (power_of<N>(s) / 2);
  // The second half measures back from its end, q from -1 to 0, with the sign of the power again
  // chosen by parity. For s = 1.5, N = 3 gives (-0.125 + 2) / 2 = 0.9375.
  float q = s - 2;
  return b + c * (N % 2 ? (power_of<N>(q) + 2) / 2 : -(power_of<N>(q) - 2) / 2);
}

constexpr float half_pi = 1.5707964f;
constexpr float pi_f = 3.1415927f;
constexpr float two_pi = 6.2831855f;

float sine_in(P, float t, float b, float c, float d) { return b + c * (1 - std::cos(t / d * half_pi)); }
float sine_out(P, float t, float b, float c, float d) { return b + c * std::sin(t / d * half_pi); }
float sine_in_out(P, float t, float b, float c, float d) { return b + c * (-(std::cos(t * pi_f / d) - 1) / 2); }

float expo_in(P, float t, float b, float c, float d) {
  // The exponential never reaches zero: at t = 0 it would still give 2^-10, about 0.001 of the
  // change. The test makes the start exact.
  if (t == 0) return b;
  return b + c * std::exp2(10 * (t / d - 1));
}
float expo_out(P, float t, float b, float c, float d) {
  // Without this test the curve would stop at 1 - 2^-10 of the change, just short of the end
  // value.
  if (t == d) return b + c;
  return b + c * (1 - std::exp2(-10 * t / d));
}
// Needs both end tests, as each half only approaches its outer end. At s = 1 the second half gives
// (2 - 1) / 2 = 0.5, where the first half arrives.
float expo_in_out(P, float t, float b, float c, float d) {
  if (t == 0) return b;
  if (t == d) return b + c;
  float s = 2 * t / d;
  if (s < 1) return b + c * (std::exp2(10 * (s - 1)) / 2);
  return b + c * ((2 - std::exp2(-10 * (s - 1))) / 2);
}

// The circular curves need t within 0 to d: outside it the square root can get a negative number
// and the result turns into NaN.
float circ_in(P, float t, float b, float c, float d) { float p = t / d; return b + c * (1 - std::sqrt(1 - p * p)); }
float circ_out(P, float t, float b, float c, float d) { float q = t / d - 1; return b + c * std::sqrt(1 - q * q); }
float circ_in_out(P, float t, float b, float c, float d) {
  float s = 2 * t / d;
  if (s < 1) return b + c * ((1 - std::sqrt(1 - s * s)) / 2);
  float q = s - 2;
  return b + c * ((std::sqrt(1 - q * q) + 1) / 2);
}

float elastic_in(P, float t, float b, float c, float d) {
  if (t == 0) return b;
  float p = t / d;
  if (p == 1) return b + c;
  // The sine has a period of 0.3 d and lags by a quarter of it, so at q = 0 it is -1 and the
  // formula arrives at b + c. q is scaled back by d because period and phase are in time units.
  float period = 0.3f * d, phase = period / 4, q = p - 1;
  return b - std::sin((q * d - phase) * two_pi / period) * std::exp2(10 * q) * c;
}
float elastic_out(P, float t, float b, float c, float d) {
  // Both ends are returned directly, so sine rounding and the 2^-10 left of the decay cannot show
  // in the first or last value.
  if (t == 0) return b;
  float p = t / d;
  if (p == 1) return b + c;
  float period = 0.3f * d, phase = period / 4;
  return std::sin((p * d - phase) * two_pi / period) * std::exp2(-10 * p) * c + c + b;
}
float elastic_in_out(P, float t, float b, float c, float d) {
  if (t == 0) return b;
  float s = 2 * t / d;
  if (s == 2) return b + c;
  // q is 0 in the middle, where the wave is -1 and both branches give b + c / 2. The wave grows
  // towards that point and decays after it.
  float period = 0.45000002f * d, phase = period / 4, q = s - 1;
  float wave = std::sin((q * d - phase) * two_pi / period);
  if (s < 1) return b - 0.5f * wave * std::exp2(10 * q) * c;
  return 0.5f * wave * std::exp2(-10 * q) * c + c + b;
}

// Overshoot constants: (k1, k0) for in and out, (m1, m0) for in-out.
struct back_constants {
  // Each first constant is its second plus 1, which makes the polynomial end at exactly one unit:
  // k1 - k0 = 1 at p = 1. m0 is k0 times 1.525; a change to one constant has to carry over to its
  // partner.
  float k1, k0, m1, m0;
};
constexpr back_constants back_plain{2.70158f, 1.70158f, 3.5949094f, 2.5949094f};
constexpr back_constants back_x{4.40316f, 3.40316f, 6.189819f, 5.189819f};
constexpr back_constants back_xx{6.10474f, 5.10474f, 8.784729f, 7.7847285f};

template <const back_constants& K>
float back_in(P, float t, float b, float c, float d) { float p = t / d; return b + c * (p * p * (K.k1 * p - K.k0)); }
template <const back_constants& K>
float back_out(P, float t, float b, float c, float d) {
  float q = t / d - 1;
  return b + c * (q * q * (K.k1 * q + K.k0) + 1);
}
template <const back_constants& K>
float back_in_out(P, float t, float b, float c, float d) {
  float s = 2 * t / d;
  if (s < 1) return b + c * (s * s * (K.m1 * s - K.m0) / 2);
  float q = s - 2;
  return b + c * ((q * q * (K.m1 * q + K.m0) + 2) / 2);
}

// Four parabolas of equal steepness that meet at height 1, where p is 4/11, 8/11 and 10/11. Their
// low points rise from 0 through 0.75 and 0.9375 to 0.984375, so each rebound is shallower, and p
// = 1 gives 1. The offsets and bounds belong together: changing one alone opens a jump.
float bounce_shape(float p) {
  if (p < 0.36363637f) return 7.5625f * p * p;
  if (p < 0.72727275f) { float q = p - 0.54545456f; return 7.5625f * q * q + 0.75f; }
  if (double(p) < 0.9090909090909091) { float q = p - 0.8181818f; return 7.5625f * q * q + 0.9375f; }
  float q = p - 0.95454544f;
  return 7.5625f * q * q + 0.984375f;
}
float bounce_in(P, float t, float b, float c, float d) { return b + c * bounce_shape(t / d); }
float bounce_out(P, float t, float b, float c, float d) { return b + c * (1 - bounce_shape(1 - t / d)); }
float bounce_in_out(P, float t, float b, float c, float d) {
  // Each half runs the shape at double speed and half height. At p = 0.5 both sides meet at 0.5,
  // since bounce_shape(0) is 0.
  float p = t / d;
  if (t < d / 2) return b + c * ((1 - bounce_shape(1 - 2 * p)) / 2);
  return b + c * (bounce_shape(2 * p - 1) / 2 + 0.5f);
}

// Names must stay unique, as the lookup table keeps one curve for each. "ease" is the quadratic
// in-out curve, while "ease-in", "ease-out" and "ease-in-out" share the cubic functions.
constexpr named_curve easing_table[] = {
    {u"none", end_curve},
    {u"inherit", end_curve},
    {u"linear", linear_curve},
    {u"ease", quad_in_out},
    {u"ease-in", power_in<3>},
    {u"ease-in-out", power_in_out<3>},
    {u"ease-out", power_out<3>},
    {u"quad-in", quad_in},
    {u"quad-out", quad_out},
    {u"quad-in-out", quad_in_out},
    {u"cubic-in", power_in<3>},
    {u"cubic-out", power_out<3>},
    {u"cubic-in-out", power_in_out<3>},
    {u"quart-in", power_in<4>},
    {u"quart-out", power_out<4>},
    {u"quart-in-out", power_in_out<4>},
    {u"quint-in", power_in<5>},
    {u"quint-out", power_out<5>},
    {u"quint-in-out", power_in_out<5>},
    {u"sine-in", sine_in},
    {u"sine-out", sine_out},
    {u"sine-in-out", sine_in_out},
    {u"expo-in", expo_in},
    {u"expo-out", expo_out},
    {u"expo-in-out", expo_in_out},
    {u"circ-in", circ_in},
    {u"circ-out", circ_out},
    {u"circ-in-out", circ_in_out},
    {u"elastic-in", elastic_in},
    {u"elastic-out", elastic_out},
    {u"elastic-in-out", elastic_in_out},
    {u"back-in", back_in<back_plain>},
    {u"back-out", back_out<back_plain>},
    {u"back-in-out", back_in_out<back_plain>},
    {u"x-back-in", back_in<back_x>},
    {u"x-back-out", back_out<back_x>},
    {u"x-back-in-out", back_in_out<back_x>},
    {u"xx-back-in", back_in<back_xx>},
    {u"xx-back-out", back_out<back_xx>},
    {u"xx-back-in-out", back_in_out<back_xx>},
    {u"bounce-in", bounce_in},
    {u"bounce-out", bounce_out},
    {u"bounce-in-out", bounce_in_out},
};

}  // namespace

tool::slice<named_curve> named_curves() {
  return tool::slice<named_curve>(easing_table, sizeof(easing_table) / sizeof(easing_table[0]));
}

float cubic_bezier(const ease_params& k, float t, float b, float c, float d) {
  // With both control points on the diagonal the curve is the straight line y = x, so no solving
  // is needed. Named curves' zero params would also land here.
  if (k.x1 == k.y1 && k.x2 == k.y2) return b + c * (t / d);
  // Coefficients of x(u) = ax u^3 + bx u^2 + cx u, and the same for y; the end points (0,0) and
  // (1,1) are already worked in.
  float ax = 1 - 3 * k.x2 + 3 * k.x1, bx = 3 * k.x2 - 6 * k.x1, cx = 3 * k.x1;
  float ay = 1 - 3 * k.y2 + 3 * k.y1, by = 3 * k.y2 - 6 * k.y1, cy = 3 * k.y1;
  // Finds the u whose x equals t by at most four Newton steps, then evaluates y there. t is used
  // as x without dividing by d; easing::at passes d = 1. For (0.42, 0, 0.58, 1) at t = 0.5, x(0.5)
  // is already 0.5, so u stays and y is 0.5.
  float u = t;
  for (int step = 0; step < 4; ++step) {
    float slope = 3 * ax * u * u + 2 * bx * u + cx;
    // A flat tangent would divide by zero, so the current u is kept. With x1 = 0 this happens at t
    // = 0, where u = 0 is already the answer.
    if (slope == 0) break;
    u -= (((ax * u + bx) * u + cx) * u - t) / slope;
  }
  return b + c * (((ay * u + by) * u + cy) * u) / d;
}

}  // namespace html::ease
