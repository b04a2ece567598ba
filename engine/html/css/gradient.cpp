// Gradient values: completing stop positions, comparing, hashing and the transparency test.
// Work over the stops is linear in their number.
#include "html/css/gradient.h"

#include <bit>

#include "gool/color_value.h"
#include "html/css/call_value.h"
#include "html/css/element_context.h"
#include "html/css/shared_value.h"
#include "tool/containers/hash.h"

namespace html {

namespace {

// 0.0 and -0.0 compare equal but differ in their bits; giving both the same word keeps equal
// gradients on equal hashes.
uint32_t gradient_mix(float f) { return f == 0 ? 0u : std::bit_cast<uint32_t>(f); }

bool gradient_given(const length& l) { return !l.is_undefined(); }

bool gradient_angles_given_alike(float a, float b) {
  return (a == gradient_stop::unset_position) == (b == gradient_stop::unset_position);
}

// Equality and hash both read an unset angle as 0, while same_shape() tells the two apart. Two
// gradients can therefore be equal and still not be blendable.
float gradient_angle_or_zero(float a) { return a == gradient_stop::unset_position ? 0.0f : a; }

}  // namespace

// One pass in which p is the last position fixed and last its index. Positions 0.2, unset, unset,
// 0.8 become 0.2, 0.4, 0.6, 0.8; three unset stops become 0, 0.5, 1. Afterwards no position is
// unset, NaN or lower than the one before it.
void gradient::normalize_stops() {
  size_t n = stops.length();
  float p = 0;
  size_t last = 0;
  for (size_t i = 0; i < n;) {
    gradient_stop& s = stops[i];
    if (s.position != gradient_stop::unset_position) {
      // NaN and positions behind the running one take the running position.
      s.position = s.position > p ? s.position : p;
      p = s.position, last = i++;
      continue;
    }
    size_t end = i;
    while (end < n && stops[end].position == gradient_stop::unset_position) ++end;
    // A run that reaches the end of the list has no positioned stop after it, so its last stop is
    // placed at 1, or at p when p is already beyond 1.
    float end_position = 1;
    if (end < n) {
      end_position = stops[end].position;
    } else {
      end = n - 1;
    }
    // The stop closing the run is clamped here because the loop steps past it, so the branch for
    // positioned stops never sees it. A NaN fails the comparison and also becomes p.
    end_position = end_position > p ? end_position : p;
    stops[end].position = end_position;
    // From the last positioned stop (or the first stop) to the end of the run, evenly.
    size_t from = std::min(last, i);
    // span is 0 only for a single unset stop with nothing around it; the loop below then makes no
    // round, so nothing is divided by zero and the stop stays at 1.
    double span = double(end - from);
    for (size_t k = from; k < end; ++k) stops[k].position = float(p + (double(end_position) - p) * double(k - from) / span);
    p = end_position, last = end, i = end + 1;
  }
}

// Only the inherit and none forms of null are accepted; another null, like a value of any other
// kind, gives color_unset.
gool::color_ref gradient::stop_color_from_value(const tool::value& v) {
  if (v.type() == tool::value::t_null && v.units() == tool::value::null_inherit) return gool::color_inherit;
  if (v.type() == tool::value::t_null && v.units() == tool::value::null_none) return 0xFFFFFFFFu;
  if (v.type() == tool::value::t_color) return v.bits();
  if (is_color_function_value(v)) {
    // Calls that need no element (rgb(), hsl() ...) are evaluated now; the others (variables,
    // currentcolor) stand for the element's colour, a set colour word.
    element_context no_element(nullptr, nullptr);
    tool::value c = eval_color_function(no_element, v);
    if (c.type() == tool::value::t_color) return c.bits();
    return gool::system_color_ref(gool::system_color_current);
  }
  return gool::color_unset;
}

// A negative index gets the shared stop too. That stop is static, so the reference stays valid,
// while one into the slice lives only as long as the stops it points to.
const gradient_stop& gradient::stops_slice_at(tool::slice<gradient_stop> s, int64_t i) {
  static const gradient_stop past_end;
  return i >= 0 && size_t(i) < s.length ? s[size_t(i)] : past_end;
}

// Reads positions through position_or_zero(), as stops_equal() does, so an unset position and 0
// hash alike. A field added to the comparison may be left out here, but one hashed here must also
// be compared.
uint32_t gradient::hash() const {
  uint32_t h = tool::hash_combine(uint32_t(kind()), uint32_t(stops.length()));
  for (const gradient_stop& s : stops) {
    h = tool::hash_combine(h, tool::hash_of(uint64_t(s.color)));
    h = tool::hash_combine(h, gradient_mix(s.position_or_zero()));
  }
  return h;
}

// The overrides call this first and cast other to their own class only when it returns true, so
// the kind test must stay.
bool gradient::same_shape(const gradient& other) const {
  return kind() == other.kind() && stops.length() == other.stops.length();
}

bool gradient::has_transparency() const {
  // Without stops nothing is painted opaquely, so an empty gradient counts as transparent.
  // Otherwise one stop with alpha, the top byte of the resolved colour, under 255 is enough.
  if (stops.is_empty()) return true;
  for (const gradient_stop& s : stops)
    if ((gool::resolve_color(s.color) >> 24) < 255) return true;
  return false;
}

tool::value gradient::to_value() const { return tool::value(); }

// Stops are compared in order, so the same stops in another order are a different gradient.
bool gradient::stops_equal(const gradient& other) const {
  if (stops.length() != other.stops.length()) return false;
  for (size_t i = 0; i < stops.length(); ++i) {
    const gradient_stop &a = stops[i], &b = other.stops[i];
    if (a.color != b.color || a.position_or_zero() != b.position_or_zero()) return false;
  }
  return true;
}

uint32_t linear_gradient::hash() const {
  uint32_t h = gradient::hash();
  for (const length* l : {&start_x, &start_y, &end_x, &end_y}) h = tool::hash_combine(h, l->hash());
  return tool::hash_combine(h, gradient_mix(gradient_angle_or_zero(angle)));
}

bool linear_gradient::same_shape(const gradient& other) const {
  if (!gradient::same_shape(other)) return false;
  const auto& o = static_cast<const linear_gradient&>(other);
  // Only whether each end point and the angle are given has to match, not their values: a gradient
  // with an angle does not blend into one described by points.
  return gradient_given(start_x) == gradient_given(o.start_x) && gradient_given(start_y) == gradient_given(o.start_y) &&
         gradient_given(end_x) == gradient_given(o.end_x) && gradient_given(end_y) == gradient_given(o.end_y) &&
         gradient_angles_given_alike(angle, o.angle);
}

bool linear_gradient::equals(const gradient& other) const {
  // Must come before the cast, since other may be any gradient. The same holds for the radial
  // version.
  if (other.kind() != kind_linear) return false;
  const auto& o = static_cast<const linear_gradient&>(other);
  return start_x == o.start_x && start_y == o.start_y && end_x == o.end_x && end_y == o.end_y &&
         gradient_angle_or_zero(angle) == gradient_angle_or_zero(o.angle) && stops_equal(other);
}

// Covers the same fields as equals(): six lengths, shape, extent and, through the base, the stops.
uint32_t radial_gradient::hash() const {
  uint32_t h = gradient::hash();
  for (const length* l : {&center_x, &center_y, &radius_x, &radius_y, &further_x, &further_y}) h = tool::hash_combine(h, l->hash());
  return tool::hash_combine(tool::hash_combine(h, uint32_t(shape)), uint32_t(extent));
}

bool radial_gradient::same_shape(const gradient& other) const {
  if (!gradient::same_shape(other)) return false;
  const auto& o = static_cast<const radial_gradient&>(other);
  // Shape and extent are codes with nothing in between, so they have to be the same, while the
  // lengths only have to be given or missing alike.
  if (shape != o.shape || extent != o.extent) return false;
  // Both arrays list the fields in the same order, as the loop compares them by index; a new
  // length needs an entry in each and a higher loop bound.
  const length* mine[] = {&center_x, &center_y, &radius_x, &radius_y, &further_x, &further_y};
  const length* theirs[] = {&o.center_x, &o.center_y, &o.radius_x, &o.radius_y, &o.further_x, &o.further_y};
  for (int i = 0; i < 6; ++i)
    if (gradient_given(*mine[i]) != gradient_given(*theirs[i])) return false;
  return true;
}

bool radial_gradient::equals(const gradient& other) const {
  if (other.kind() != kind_radial) return false;
  const auto& o = static_cast<const radial_gradient&>(other);
  return radius_x == o.radius_x && radius_y == o.radius_y && further_x == o.further_x && further_y == o.further_y &&
         center_x == o.center_x && center_y == o.center_y && shape == o.shape && extent == o.extent && stops_equal(other);
}

tool::value linear_gradient::to_value() const { return make_call_value(u"linear-gradient", {}); }

tool::value radial_gradient::to_value() const { return make_call_value(u"radial-gradient", {}); }

null_gradient* null_gradient::instance() { return shared_value_instance<null_gradient>(); }

}  // namespace html
