// Translations and rotations, whose lengths resolve against the element's border box, and the
// transform list.
#include "html/css/transform.h"

#include <cmath>

#include "html/css/call_value.h"
#include "html/css/pixels.h"
#include "tool/containers/hash.h"
#include "tool/format/format.h"
#include "tool/format/saturate.h"

namespace html {

namespace {

// A length pair in pixels against the element's border box: x along its width, y its height.
void transform_resolve(view* v, element* e, const length& x, const length& y, float& px, float& py) {
  // One converter serves both axes, so each value must be set just before its pixel size is read.
  // Without an element the reference sizes stay as constructed.
  pixels p(v, e);
  if (e) {
    gool::rect box = e->border_box(v);
    p.reference_width = box.width();
    p.reference_height = box.height();
  }
  p.value = x;
  px = p.width();
  p.value = y;
  py = p.height();
}

// The first four numbers are the identity; the shift sits in the last two.
gool::affine_matrix transform_shift(float x, float y) { return {1, 0, 0, 1, x, y}; }

}  // namespace


// Computed in double and clamped to the int32 range: pi / 2 gives 90.
int32_t whole_degrees(float radians) { return tool::saturate_int32(double(radians) * 180 / M_PI); }

void x_translation::apply(view* v, element* e, gool::affine_matrix& m) const {
  float px = 0, py = 0;
  transform_resolve(v, e, x, y, px, py);
  m.multiply(transform_shift(px, py));
}

// The type code is checked first because the downcast is valid only for a translation.
bool x_translation::equals(const transform_t& other) const {
  if (other.type_code() != translation) return false;
  const auto& o = static_cast<const x_translation&>(other);
  return x == o.x && y == o.y;
}

// Overwrites this object's lengths with the mix. If either end is another kind of transform, they
// stay as they were.
void x_translation::interpolate(view* v, element* e, const transform_t& from, const transform_t& to, float t) {
  if (from.type_code() != translation || to.type_code() != translation) return;
  const auto& a = static_cast<const x_translation&>(from);
  const auto& b = static_cast<const x_translation&>(to);
  interpolate_length(x, v, e, a.x, b.x, t);
  interpolate_length(y, v, e, a.y, b.y, t);
}

tool::ustring x_translation::to_css_text() const {
  return tool::format(u"translate(%s,%s)", x.to_string().c_str(), y.to_string().c_str());
}

tool::value x_translation::to_value() const { return make_call_value(u"translate", {x.to_value(), y.to_value()}); }

void x_rotation::apply(view* v, element* e, gool::affine_matrix& m) const {
  gool::affine_matrix turn{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
  // Both origin coordinates are needed; with either undefined the turn is about the coordinate
  // origin.
  if (origin_x.is_undefined() || origin_y.is_undefined()) {
    m.multiply(turn);
    return;
  }
  float ox = 0, oy = 0;
  transform_resolve(v, e, origin_x, origin_y, ox, oy);
  // The turn must stand between two opposite shifts, which bring the origin to zero and back. At
  // angle 0 the turn is the identity and the shifts cancel.
  m.multiply(transform_shift(-ox, -oy));
  m.multiply(turn);
  m.multiply(transform_shift(ox, oy));
}

bool x_rotation::equals(const transform_t& other) const {
  if (other.type_code() != rotation) return false;
  const auto& o = static_cast<const x_rotation&>(other);
  return angle == o.angle && origin_x == o.origin_x && origin_y == o.origin_y;
}

// The angle runs linearly and takes no shorter way round: from 0 to 2 pi, t = 0.5 gives pi. The
// origin of this object is kept, not mixed.
void x_rotation::interpolate(view*, element*, const transform_t& from, const transform_t& to, float t) {
  if (from.type_code() != rotation || to.type_code() != rotation) return;
  float a = static_cast<const x_rotation&>(from).angle, b = static_cast<const x_rotation&>(to).angle;
  angle = a + (b - a) * t;
}

// The text holds whole degrees and no origin, so rotations that equals tells apart can read the
// same.
tool::ustring x_rotation::to_css_text() const { return tool::format(u"rotate(%d)", whole_degrees(angle)); }

tool::value x_rotation::to_value() const { return make_call_value(u"rotate", {tool::value::make_angle(angle)}); }

// The angle counts in thousandths of a radian, 1.5 adding 1500. Closer angles may share a hash, as
// may swapped origins, since the parts are summed.
uint32_t x_rotation::hash() const {
  return origin_y.hash() + origin_x.hash() + uint32_t(tool::saturate_int32(double(angle) * 1000));
}

// A negative or too large index answers a static null handle, which keeps the returned reference
// valid.
const tool::handle<transform_t>& transforms::at(int64_t i) const {
  static const tool::handle<transform_t> none;
  return i >= 0 && size_t(i) < items.length() ? items[size_t(i)] : none;
}

// Items act on the one matrix in list order, which matters since a shift and a turn do not
// commute.
void transforms::apply(view* v, element* e, gool::affine_matrix& m) const {
  for (const auto& item : items)
    if (item) item->apply(v, e, m);
}

// Empty slots are kept, so positions and length still line up with this list when equals compares
// them.
tool::handle<transforms> transforms::neutral() const {
  tool::handle<transforms> out = new transforms;
  for (const auto& item : items) out->items.push(item ? item->make_default() : item);
  return out;
}

tool::handle<transforms> transforms::clone() const {
  tool::handle<transforms> out = new transforms;
  for (const auto& item : items) out->items.push(item ? item->clone() : item);
  return out;
}

bool transforms::same_shape(const transforms& other) const {
  if (items.length() != other.items.length()) return false;
  for (size_t i = 0; i < items.length(); ++i) {
    const transform_t *a = items[i].ptr(), *b = other.items[i].ptr();
    // An empty slot pairs only with an empty slot. Matching types matter because interpolation
    // ignores a pair of different kinds.
    if (!a || !b ? a != b : a->type_code() != b->type_code()) return false;
  }
  return true;
}

bool transforms::equals(const transforms* other) const {
  // Null stands for no transform, so this list is compared with its own neutral form. That is
  // never null, so the call nests once; an empty list equals null.
  if (!other) return equals(neutral().ptr());
  if (items.length() != other->items.length()) return false;
  for (size_t i = 0; i < items.length(); ++i) {
    const transform_t *mine = items[i].ptr(), *theirs = other->items[i].ptr();
    if (!mine || !theirs ? mine != theirs : !theirs->equals(*mine)) return false;
  }
  return true;
}

}  // namespace html
