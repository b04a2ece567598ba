// Affine maps in double precision, as Direct2D's row-vector matrices read: a point (x, y)
// maps to (a x + c y + e, b x + d y + f).
#pragma once

#include <algorithm>
#include <cmath>

#include "dcommon.h"

namespace winapi::d2d {

inline constexpr double pi = 3.14159265358979323846;

struct point {
  double x = 0, y = 0;
};

inline bool finite(point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
inline point operator+(point p, point q) { return {p.x + q.x, p.y + q.y}; }
inline point operator-(point p, point q) { return {p.x - q.x, p.y - q.y}; }
inline point operator*(point p, double s) { return {p.x * s, p.y * s}; }
inline double dot(point p, point q) { return p.x * q.x + p.y * q.y; }
inline double length(point p) { return std::hypot(p.x, p.y); }

struct affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  static affine from(const D2D1_MATRIX_3X2_F& m) { return {m._11, m._12, m._21, m._22, m._31, m._32}; }
  static affine from(const D2D1_MATRIX_3X2_F* m) { return m ? from(*m) : affine{}; }
  static affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static affine scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }

  point apply(point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // The map of a direction: without the translation.
  point apply_vector(point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  double determinant() const { return a * d - b * c; }
  bool is_finite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e) &&
           std::isfinite(f);
  }
  bool invertible() const {
    double det = determinant();
    return is_finite() && std::isfinite(det) && det != 0;
  }
  // Keeps axis-aligned rectangles axis-aligned.
  bool axis_aligned() const { return b == 0 && c == 0; }
  affine inverse() const {
    double det = determinant();
    return {d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
  }
  // The larger factor by which the map stretches lengths.
  double max_scale() const {
    double p = a * a + b * b, q = c * c + d * d, r = a * c + b * d;
    double mean = (p + q) / 2, spread = std::sqrt(std::max(0.0, (p - q) * (p - q) / 4 + r * r));
    return std::sqrt(mean + spread);
  }
};

// This map first, then `then`.
inline affine operator*(const affine& m, const affine& then) {
  return {m.a * then.a + m.b * then.c,        m.a * then.b + m.b * then.d,
          m.c * then.a + m.d * then.c,        m.c * then.b + m.d * then.d,
          m.e * then.a + m.f * then.c + then.e, m.e * then.b + m.f * then.d + then.f};
}

}  // namespace winapi::d2d
