// The questions every geometry answers, over its figures: bounds, hit tests in user space
// (the point mapped back through the world transform) and combining through Clipper.
#include <cfloat>

#include "d2d/geometry/queries.h"
#include "d2d/objects/geometry.h"
#include "d2d/objects/stroke_style.h"

namespace winapi::d2d {
namespace {

double usable_tolerance(FLOAT tolerance) {
  // Zero, negative, infinite and not-a-number tolerances all take the default.
  return std::isfinite(tolerance) && tolerance > 0 ? tolerance : D2D1_DEFAULT_FLATTENING_TOLERANCE;
}

// Keeps a large but finite double from going beyond what a float can hold.
float to_float(double v) { return float(std::clamp(v, double(-FLT_MAX), double(FLT_MAX))); }

// The point in the geometry's own space, with the tolerance scaled alike; false when the
// world transform cannot be undone.
bool to_user_space(const D2D1_MATRIX_3X2_F* world, D2D1_POINT_2F p, FLOAT tolerance, point& out, double& user_tolerance) {
  affine w = affine::from(world);
  if (!w.invertible()) return false;
  out = w.inverse().apply({p.x, p.y});
  // A tolerance of 0.5 under a world that doubles sizes becomes 0.25 here, so the error measured
  // in world space stays the same. The floor keeps the divisor away from zero.
  user_tolerance = usable_tolerance(tolerance) / std::max(w.max_scale(), 1e-12);
  // Mapping back through a nearly flat transform can overflow, which counts as not undone.
  return finite(out);
}

}  // namespace

HRESULT geometry_bounds(const geometry_source& g, const D2D1_MATRIX_3X2_F* world, D2D1_RECT_F* out) {
  if (!out) return E_INVALIDARG;
  const path_data* data;
  affine m;
  if (!g.figures(data, m)) return D2DERR_WRONG_STATE;
  // The geometry's own map comes first, then the world transform.
  bounds b = path_bounds(*data, m * affine::from(world));
  // Nothing to bound gives an inverted rectangle, left beyond right, and still succeeds.
  if (b.empty()) {
    *out = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
  } else {
    *out = {to_float(b.left), to_float(b.top), to_float(b.right), to_float(b.bottom)};
  }
  return S_OK;
}

HRESULT geometry_fill_contains(const geometry_source& g, D2D1_POINT_2F p, const D2D1_MATRIX_3X2_F* world,
                               FLOAT tolerance, BOOL* contains) {
  if (!contains) return E_INVALIDARG;
  *contains = FALSE;
  const path_data* data;
  affine m;
  if (!g.figures(data, m)) return D2DERR_WRONG_STATE;
  point user;
  double user_tolerance;
  // A world that cannot be undone is not an error: the answer stays FALSE. The figures below are
  // flattened through `m` alone, because the point has already been brought back through the
  // world.
  if (!to_user_space(world, p, tolerance, user, user_tolerance)) return S_OK;
  *contains = fill_contains(flatten(*data, m, user_tolerance), data->fill_mode, user);
  return S_OK;
}

HRESULT geometry_stroke_contains(const geometry_source& g, D2D1_POINT_2F p, FLOAT width, ID2D1StrokeStyle* style,
                                 const D2D1_MATRIX_3X2_F* world, FLOAT tolerance, BOOL* contains) {
  if (!contains) return E_INVALIDARG;
  *contains = FALSE;
  const path_data* data;
  affine m;
  if (!g.figures(data, m)) return D2DERR_WRONG_STATE;
  // The negated comparison also catches not-a-number; a width of 0 is allowed. An unclosed path is
  // reported before a bad width.
  if (!(width >= 0) || !std::isfinite(width)) return E_INVALIDARG;
  point user;
  double user_tolerance;
  if (!to_user_space(world, p, tolerance, user, user_tolerance)) return S_OK;
  stroke_shape shape;
  // The width counts in the geometry's own space, so the world scales the stroke as well: a width
  // of 4 under a doubling world reaches 4 world units to each side.
  shape.half_width = width / 2.0;
  // Without a usable style the caps stay flat.
  if (auto* s = as<stroke_style>(style)) {
    shape.start_cap = s->GetStartCap();
    shape.end_cap = s->GetEndCap();
  }
  *contains = stroke_contains(flatten(*data, m, user_tolerance), shape, user);
  return S_OK;
}

HRESULT geometry_combine(const geometry_source& g, ID2D1Geometry* input, D2D1_COMBINE_MODE mode,
                         const D2D1_MATRIX_3X2_F* input_transform, FLOAT tolerance,
                         ID2D1SimplifiedGeometrySink* sink) {
  const geometry_source* other = as<const geometry_source>(input);
  if (!other || !sink || mode < D2D1_COMBINE_MODE_UNION || mode > D2D1_COMBINE_MODE_EXCLUDE) return E_INVALIDARG;
  const path_data *a, *b;
  affine ma, mb;
  // Either geometry still being open stops the combination before the sink is touched.
  if (!g.figures(a, ma) || !other->figures(b, mb)) return D2DERR_WRONG_STATE;
  double t = usable_tolerance(tolerance);
  // The input is brought into this geometry's space by its own map and then `input_transform`, so
  // the result is written in this geometry's space. Each side keeps its own fill mode.
  bool done = combine(flatten(*a, ma, t), a->fill_mode, flatten(*b, mb * affine::from(input_transform), t),
                      b->fill_mode, mode, sink);
  return done ? S_OK : E_FAIL;
}

}  // namespace winapi::d2d
