// Gradient stop collections and the linear and radial gradient brushes over them. Stops are
// clamped to [0, 1] and interpolated in sRGB (cairo's own interpolation); an ellipse with an
// offset origin is a focal radial pattern in the space where the ellipse is the unit circle.
#include <algorithm>
#include <vector>

#include "d2d/objects/brush.h"

namespace winapi::d2d {
namespace {

// Turns Direct2D gradients into cairo sources. create_gradient_stops clamps and orders the stops
// once, and the resulting collection stays unchanged, so several brushes can refer to it. A
// brush's set_source checks its geometry, falls back to a plain colour when the gradient has no
// extent, and otherwise gives set_pattern a function that makes the cairo pattern. set_pattern
// keeps that pattern between calls and refreshes just its matrix, which works because the geometry
// is const and the stops are fixed. Opacity is part of the stored stop colours, so changing it
// discards the pattern.
class gradient_stops final : public resource<ID2D1GradientStopCollection, IID_ID2D1GradientStopCollection>,
                             public device_bound {
 public:
  // The stops must arrive sorted and non-empty, as create_gradient_stops ensures; set_last reads
  // back() without a check.
  gradient_stops(ID2D1Factory* factory, ID2D1Device* device, std::vector<D2D1_GRADIENT_STOP> stops,
                 D2D1_EXTEND_MODE extend)
      : resource(factory), device_bound(device), stops_(std::move(stops)), extend_(extend) {}

  cairo_extend_t extend() const {
    switch (extend_) {
      case D2D1_EXTEND_MODE_WRAP: return CAIRO_EXTEND_REPEAT;
      case D2D1_EXTEND_MODE_MIRROR: return CAIRO_EXTEND_REFLECT;
      default: return CAIRO_EXTEND_PAD;
    }
  }
  // Opacity scales alpha alone: a stop alpha of 0.8 in a brush of opacity 0.5 is added as 0.4. The
  // colour channels stay unpremultiplied, as cairo expects here.
  void add_to(cairo_pattern_t* pattern, double opacity) const {
    for (const D2D1_GRADIENT_STOP& s : stops_)
      cairo_pattern_add_color_stop_rgba(pattern, s.position, channel(s.color.r), channel(s.color.g),
                                        channel(s.color.b), channel(s.color.a) * opacity);
  }
  // After sorting, the last stop is the one at the greatest position, and among equal positions
  // the one the caller listed last.
  void set_last(cairo_t* cr, double opacity) const {
    const D2D1_COLOR_F& c = stops_.back().color;
    cairo_set_source_rgba(cr, channel(c.r), channel(c.g), channel(c.b), channel(c.a) * opacity);
  }

 private:
  std::vector<D2D1_GRADIENT_STOP> stops_;
  D2D1_EXTEND_MODE extend_;
};

// The pattern of a gradient brush, made on first use and again when the opacity changes.
template <class I, const IID& id, class Gradient>
class gradient_brush : public brush<I, id> {
 public:
  gradient_brush(ID2D1Factory* factory, ID2D1Device* device, const Gradient& gradient,
                 const D2D1_BRUSH_PROPERTIES* properties, ID2D1GradientStopCollection* stops)
      : brush<I, id>(factory, device, properties), gradient_(gradient), stops_(stops) {}
  ~gradient_brush() override { drop_pattern(); }

 protected:
  // The unchecked cast holds because create_gradient has already refused collections that are not
  // gradient_stops.
  const gradient_stops& stops() const { return *static_cast<gradient_stops*>(stops_.get()); }
  void opacity_changed() override { drop_pattern(); }
  // Sets the pattern made by `make` (in its own space) placed by `inner` after brush space.
  const Gradient gradient_;

  // Returns false, leaving the source of cr untouched, when no device-to-pattern matrix can be
  // had. `make` runs only when no pattern is kept, so whatever it captures must depend on
  // gradient_ alone; a value that varied between calls would be ignored after the first.
  template <class Make>
  bool set_pattern(cairo_t* cr, const affine& to_device, const affine& inner, Make make) {
    cairo_matrix_t m;
    if (!this->device_to_pattern(to_device, inner, m)) return false;
    if (!pattern_) {
      pattern_ = make();
      stops().add_to(pattern_, this->opacity_);
      cairo_pattern_set_extend(pattern_, stops().extend());
    }
    // Set on each call, because a kept pattern still carries the matrix of the previous drawing
    // transform.
    cairo_pattern_set_matrix(pattern_, &m);
    cairo_set_source(cr, pattern_);
    return true;
  }

 private:
  void drop_pattern() {
    // A cairo context that has this pattern as its source holds its own reference, so dropping
    // ours does not pull it away. Clearing the pointer makes the next set_pattern build a new one.
    if (pattern_) cairo_pattern_destroy(pattern_);
    pattern_ = nullptr;
  }

  com::ref<ID2D1GradientStopCollection> stops_;
  cairo_pattern_t* pattern_ = nullptr;
};

class linear_brush final : public gradient_brush<ID2D1LinearGradientBrush, IID_ID2D1LinearGradientBrush,
                                                 D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES> {
 public:
  using gradient_brush::gradient_brush;

  bool set_source(cairo_t* cr, const affine& to_device) override {
    point a{gradient_.startPoint.x, gradient_.startPoint.y}, b{gradient_.endPoint.x, gradient_.endPoint.y};
    if (!finite(a) || !finite(b)) return false;
    // An exact comparison: points that differ at all still define a direction and go through the
    // pattern.
    if (a.x == b.x && a.y == b.y) {
      // No direction to spread the stops along: the last one everywhere.
      stops().set_last(cr, opacity_);
      return true;
    }
    // The points are already in brush space, hence the identity map. Capturing locals by reference
    // is fine since set_pattern calls the lambda before it returns.
    return set_pattern(cr, to_device, affine{}, [&] { return cairo_pattern_create_linear(a.x, a.y, b.x, b.y); });
  }
};

class radial_brush final : public gradient_brush<ID2D1RadialGradientBrush, IID_ID2D1RadialGradientBrush,
                                                 D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES> {
 public:
  using gradient_brush::gradient_brush;

  bool set_source(cairo_t* cr, const affine& to_device) override {
    const auto& g = gradient_;
    double rx = g.radiusX, ry = g.radiusY;
    point centre{g.center.x, g.center.y}, offset{g.gradientOriginOffset.x, g.gradientOriginOffset.y};
    if (!finite(centre) || !finite(offset) || !std::isfinite(rx) || !std::isfinite(ry)) return false;
    // Must precede the divisions by rx and ry below; an ellipse with no width or height has no
    // unit-circle space.
    if (rx == 0 || ry == 0) {
      stops().set_last(cr, opacity_);
      return true;
    }
    // The focal point in unit-circle space, kept just inside the circle.
    point focal{offset.x / rx, offset.y / ry};
    // With radii 20 and 10 and an offset of (30, 0), focal is (1.5, 0) and reach 1.5, so it is
    // pulled back to (0.999, 0). A focal point on or beyond the circle would make cairo paint only
    // a wedge of the plane.
    double reach = length(focal);
    if (reach > 0.999) focal = focal * (0.999 / reach);
    // The left factor applies first: with centre (100, 50) and radii 20 and 10, the point (120,
    // 50) moves to (20, 0) and then scales to (1, 0), on the unit circle.
    affine to_unit = affine::translation(-centre.x, -centre.y) * affine::scaling(1 / rx, 1 / ry);
    return set_pattern(cr, to_device, to_unit, [&] { return cairo_pattern_create_radial(focal.x, focal.y, 0, 0, 0, 1); });
  }
};

// A gradient brush over stops of this layer and of the brush's device.
template <class Brush, class Gradient, class I>
HRESULT create_gradient(ID2D1Factory* factory, ID2D1Device* device, const Gradient* gradient,
                        const D2D1_BRUSH_PROPERTIES* properties, ID2D1GradientStopCollection* stops, I** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  // Null and foreign collections both come out as null here and are refused together.
  auto* s = as<gradient_stops>(stops);
  if (!gradient || !s) return E_INVALIDARG;
  if (s->device() != device) return D2DERR_WRONG_RESOURCE_DOMAIN;
  *out = new Brush(factory, device, *gradient, properties, stops);
  return S_OK;
}

}  // namespace

HRESULT create_gradient_stops(ID2D1Factory* factory, ID2D1Device* device, const D2D1_GRADIENT_STOP* stops,
                              UINT32 count, D2D1_GAMMA gamma, D2D1_EXTEND_MODE extend,
                              ID2D1GradientStopCollection** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  // The range test relies on clamp, wrap and mirror being consecutive enumerators, with clamp
  // first.
  if (!stops || count == 0 || gamma != D2D1_GAMMA_2_2 || extend < D2D1_EXTEND_MODE_CLAMP ||
      extend > D2D1_EXTEND_MODE_MIRROR)
    return E_INVALIDARG;
  std::vector<D2D1_GRADIENT_STOP> sorted(stops, stops + count);
  // Clamping comes before sorting so that stops beyond the range keep the caller's order: 1.5
  // followed by 1.2 both become 1 and stay that way round, whereas sorting first would swap them.
  for (D2D1_GRADIENT_STOP& s : sorted) s.position = float(channel(s.position));
  // Stability matters for stops that share a position: they form a hard edge, and their order
  // decides which colour lies on which side.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const D2D1_GRADIENT_STOP& a, const D2D1_GRADIENT_STOP& b) { return a.position < b.position; });
  *out = new gradient_stops(factory, device, std::move(sorted), extend);
  return S_OK;
}

HRESULT create_linear_brush(ID2D1Factory* factory, ID2D1Device* device,
                            const D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES* gradient,
                            const D2D1_BRUSH_PROPERTIES* properties, ID2D1GradientStopCollection* stops,
                            ID2D1LinearGradientBrush** out) {
  return create_gradient<linear_brush>(factory, device, gradient, properties, stops, out);
}

HRESULT create_radial_brush(ID2D1Factory* factory, ID2D1Device* device,
                            const D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES* gradient,
                            const D2D1_BRUSH_PROPERTIES* properties, ID2D1GradientStopCollection* stops,
                            ID2D1RadialGradientBrush** out) {
  return create_gradient<radial_brush>(factory, device, gradient, properties, stops, out);
}

}  // namespace winapi::d2d
