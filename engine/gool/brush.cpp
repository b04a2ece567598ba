// Solid, gradient and tile brushes: how they install themselves on a surface, and their hash and equality.
#include "gool/brush.h"

#include <bit>
#include <cmath>

#include "gool/graphics.h"
#include "gool/image.h"
#include "tool/containers/hash.h"

namespace gool {

namespace {

// Transform numbers this close count as equal (1e-7 in single precision).
constexpr double transform_tolerance = 1.0000000116860974e-7;

// The bits of a number for hashing: -0 as +0, so the numbers equals accepts hash alike.
uint32_t hash_float(float v) { return tool::hash_uint32(std::bit_cast<uint32_t>(v == 0 ? 0.0f : v)); }

// A position that is not set counts as 0.
float stop_position(const color_stop& s) { return std::isinf(s.position) && s.position > 0 ? 0.0f : s.position; }

// Starts from the stop count, so an empty list hashes to 0 before it is combined further.
// Positions go through stop_position, as in same_stops: a stop without a position and one at 0
// compare equal there and so must hash alike here.
uint32_t hash_stops(tool::slice<color_stop> stops) {
  uint32_t h = uint32_t(stops.length);
  for (const color_stop& s : stops)
    h = tool::hash_combine(h, tool::hash_combine(tool::hash_uint32(s.color), hash_float(stop_position(s))));
  return h;
}

// Compares number by number, each within the tolerance. The test is written as a negated <= so
// that a NaN difference, from a NaN or from two equal infinities, makes the transforms unequal.
bool same_transform(const affine_matrix& a, const affine_matrix& b) {
  const float x[6] = {a.m11, a.m12, a.m21, a.m22, a.dx, a.dy};
  const float y[6] = {b.m11, b.m12, b.m21, b.m22, b.dx, b.dy};
  for (int i = 0; i < 6; ++i)
    if (!(std::fabs(double(x[i]) - double(y[i])) <= transform_tolerance)) return false;
  return true;
}

bool same_stops(tool::slice<color_stop> a, tool::slice<color_stop> b) {
  if (a.length != b.length) return false;
  for (size_t i = 0; i < a.length; ++i)
    if (a[i].color != b[i].color || stop_position(a[i]) != stop_position(b[i])) return false;
  return true;
}

// Exactly equal numbers; any NaN makes them unequal.
bool same_numbers(tool::slice<float> a, tool::slice<float> b) {
  if (a.length != b.length) return false;
  for (size_t i = 0; i < a.length; ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

}  // namespace

// The transform is left out on purpose: equals accepts transforms that differ slightly, and their
// bits would hash apart. Brushes that differ only in transform share a hash, and equals tells them
// apart.
uint32_t gradient_brush::get_hash() {
  // -1 means not computed yet; the 64-bit field holds any 32-bit hash without meeting that marker.
  // Stops and geometry must be final before the first call, because the kept value is not
  // recomputed.
  if (hash_ < 0) {
    uint32_t h = tool::hash_combine(uint32_t(get_type()), hash_stops(stops_.to_slice()));
    for (float v : geometry()) h = tool::hash_combine(h, hash_float(v));
    hash_ = h;
  }
  return uint32_t(hash_);
}

void gradient_brush::apply_as_fill(graphics* g) { g->set_fill_color(std::nullopt); }
void gradient_brush::apply_as_stroke(graphics* g) { g->set_stroke_color(std::nullopt); }

// The type check comes before the cast and keeps linear and radial brushes apart, so both
// geometries have the same length when compared.
bool gradient_brush::equals(const brush* other) const {
  if (!other || other->get_type() != get_type() || !other->is_gradient()) return false;
  auto* o = static_cast<const gradient_brush*>(other);
  return same_numbers(geometry(), o->geometry()) && same_transform(transform_, o->transform_) &&
         same_stops(stops_.to_slice(), o->stops_.to_slice());
}

void solid_brush::apply_as_fill(graphics* g) { g->set_fill_color(color_); }
void solid_brush::apply_as_stroke(graphics* g) { g->set_stroke_color(color_); }

void linear_brush::apply_as_fill(graphics* g) { g->set_fill_linear_gradient(this); }
void linear_brush::apply_as_stroke(graphics* g) { g->set_stroke_linear_gradient(this); }
void radial_brush::apply_as_fill(graphics* g) { g->set_fill_radial_gradient(this); }
void radial_brush::apply_as_stroke(graphics* g) { g->set_stroke_radial_gradient(this); }

tile_brush::tile_brush(image* img) : image_(img) {}
tile_brush::~tile_brush() = default;

// Built from the low 32 bits of the image's address, not its pixels. Two images may share a hash;
// equals then decides by the handles.
uint32_t tile_brush::get_hash() {
  return tool::hash_combine(uint32_t(tile), tool::hash_uint32(uint32_t(reinterpret_cast<uintptr_t>(image_.ptr()))));
}

void tile_brush::apply_as_fill(graphics* g) { g->set_fill_image(image_.ptr()); }

bool tile_brush::equals(const brush* other) const {
  return other && other->get_type() == tile && static_cast<const tile_brush*>(other)->image_ == image_;
}

}  // namespace gool
