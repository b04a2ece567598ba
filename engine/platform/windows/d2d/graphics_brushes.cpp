// Brushes and stroke styles of the Direct2D surface: solid brushes made per colour, gradient
// brushes made once per value and kept (at most 512 of each kind, the oldest dropped first),
// and the stroke style of the state, made again only after a cap, join or dash change.
#include <algorithm>
#include <cmath>

#include "platform/windows/d2d/graphics.h"

namespace d2d {

// The top byte of the word is alpha, then red, green and blue, so 0x80FF0000 gives r 1, g 0, b 0
// and a 128/255, about 0.502. The colour channels are not multiplied by alpha, because Direct2D
// takes brush colours with straight alpha.
D2D1_COLOR_F brush_color(gool::argb c) {
  return {float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float(c & 0xFF) / 255.0f,
          float(c >> 24) / 255.0f};
}

namespace {

constexpr size_t gradient_cache_limit = 512;

// Packs a Direct2D colour back into the word that brush_color reads. The clamp comes before the
// scaling: a channel of 1.5 would otherwise become 382, and the mask would cut that to 126, a mid
// tone instead of full.
gool::argb color_word(const D2D1_COLOR_F& c) {
  auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f) & 0xFF; };
  return (byte(c.a) << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

// The tolerance is absolute and covers float rounding only; a shift of 0.001 already counts as a
// real transform.
bool is_identity(const gool::affine_matrix& m) {
  auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-7f; };
  return near(m.m11, 1) && near(m.m12, 0) && near(m.m21, 0) && near(m.m22, 1) && near(m.dx, 0) && near(m.dy, 0);
}

// The QueryInterface call doubles as the type test: a gradient or image brush fails it and gives
// nullopt, as does a null brush. The colour read back leaves out the global alpha, which
// fill_brush and stroke_brush set as the brush's opacity and not in its colour.
std::optional<gool::argb> solid_color_of(ID2D1Brush* brush) {
  com::asset<ID2D1SolidColorBrush> solid;
  if (!brush || FAILED(brush->QueryInterface(IID_ID2D1SolidColorBrush, solid.target_void()))) return std::nullopt;
  return color_word(solid->GetColor());
}

// Null when Direct2D refuses the stops; both gradient makers test for that before they use the
// collection. The clamp mode paints everything beyond the first and last stop in that stop's
// colour.
com::asset<ID2D1GradientStopCollection> gradient_stops(ID2D1RenderTarget* target, const gool::gradient_brush& b) {
  std::vector<D2D1_GRADIENT_STOP> stops;
  stops.reserve(b.stops().length());
  // An infinite position of either sign becomes 0, so that no infinity reaches Direct2D.
  for (const gool::color_stop& s : b.stops())
    stops.push_back({std::isinf(s.position) ? 0.0f : s.position, brush_color(s.color)});
  com::asset<ID2D1GradientStopCollection> collection;
  target->CreateGradientStopCollection(stops.data(), UINT32(stops.size()), D2D1_GAMMA_2_2, D2D1_EXTEND_MODE_CLAMP,
                                       collection.target());
  return collection;
}

// The cached brush of an equal value; made by `make` (null on failure, kept as null) when absent.
template <class Cache, class Brush, class Make>
com::asset<ID2D1Brush> cached_gradient(Cache& cache, Brush* value, Make make) {
  uint32_t h = value->get_hash();
  // The hash only narrows the search; equals decides, so two values that share a hash still get
  // separate brushes. A hit does not move the entry, so age counts from when it was made, not from
  // its last use.
  for (const auto& e : cache.entries)
    if (e.hash == h && e.key->equals(value)) return e.brush;
  // The key is a copy of the value, so an entry still matches what its brush was made from if the
  // caller changes its own object later.
  auto made = typename decltype(cache.entries)::value_type{h, new Brush(*value), make()};
  if (cache.entries.size() < gradient_cache_limit) {
    cache.entries.push_back(std::move(made));
    return cache.entries.back().brush;
  }
  // Once full, the vector is used as a ring: the 513th value replaces slot 0 and moves oldest to
  // 1, the 514th replaces slot 1, and after slot 511 it wraps to 0.
  auto& slot = cache.entries[cache.oldest];
  cache.oldest = (cache.oldest + 1) % gradient_cache_limit;
  slot = std::move(made);
  return slot.brush;
}

}  // namespace

// Makes a separate brush on each call, for holders that keep it. The state cannot hold the brush
// of color_brush, since the next colour drawn would repaint it. Null without a target or on
// failure.
com::asset<ID2D1Brush> graphics::make_solid_brush(gool::argb color) {
  com::asset<ID2D1SolidColorBrush> brush;
  D2D1_COLOR_F c = brush_color(color);
  if (!target_ || FAILED(target_->CreateSolidColorBrush(&c, nullptr, brush.target()))) return nullptr;
  // Detach and adopt hand the one reference over from the derived to the base pointer, so the
  // count neither rises nor falls.
  return com::asset<ID2D1Brush>::adopt(brush.detach());
}

// One brush serves all drawing with an explicit colour and is only recoloured after the first
// call. The pointer is borrowed, and its colour holds until the next call, so fetch it right
// before drawing and don't keep it.
ID2D1Brush* graphics::color_brush(gool::argb color) {
  D2D1_COLOR_F c = brush_color(color);
  if (color_brush_) {
    color_brush_->SetColor(&c);
    return color_brush_.ptr();
  }
  if (!target_ || FAILED(target_->CreateSolidColorBrush(&c, nullptr, color_brush_.target()))) return nullptr;
  return color_brush_.ptr();
}

// No colour, or the word 0, removes the fill. A word such as 0x00FF0000 is not 0 and still makes a
// brush, though a fully transparent one. If the brush can't be made, the former fill stays.
void graphics::set_fill_color(std::optional<gool::argb> color) {
  if (!color || *color == 0) {
    state_.fill_brush.release();
    return;
  }
  if (com::asset<ID2D1Brush> b = make_solid_brush(*color)) state_.fill_brush = std::move(b);
}

void graphics::set_stroke_color(std::optional<gool::argb> color) {
  if (!color || *color == 0) {
    state_.stroke_brush.release();
    return;
  }
  if (com::asset<ID2D1Brush> b = make_solid_brush(*color)) state_.stroke_brush = std::move(b);
}

std::optional<gool::argb> graphics::get_fill_color() const { return solid_color_of(state_.fill_brush.ptr()); }
std::optional<gool::argb> graphics::get_stroke_color() const { return solid_color_of(state_.stroke_brush.ptr()); }

com::asset<ID2D1Brush> graphics::get_linear_gradient_brush(gool::linear_brush* b) {
  if (!target_) return nullptr;
  // The lambda runs inside cached_gradient, and only when no equal value is kept, so capturing by
  // reference is sound.
  return cached_gradient(linear_cache_, b, [&] {
    com::asset<ID2D1GradientStopCollection> stops = gradient_stops(target_.ptr(), *b);
    com::asset<ID2D1LinearGradientBrush> brush;
    D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES geometry{{b->start().x, b->start().y}, {b->end().x, b->end().y}};
    if (!stops || FAILED(target_->CreateLinearGradientBrush(&geometry, nullptr, stops.ptr(), brush.target())))
      return com::asset<ID2D1Brush>();
    return com::asset<ID2D1Brush>::adopt(brush.detach());
  });
}

// The six numbers of a radial gradient: centre x and y, the origin's offset from the centre
// x and y, radius x and y.
com::asset<ID2D1Brush> graphics::get_radial_gradient_brush(gool::radial_brush* b) {
  if (!target_) return nullptr;
  return cached_gradient(radial_cache_, b, [&] {
    const float* n = b->numbers();
    com::asset<ID2D1GradientStopCollection> stops = gradient_stops(target_.ptr(), *b);
    com::asset<ID2D1RadialGradientBrush> brush;
    // With the numbers 50, 50, 10, 0, 40, 30 the ellipse is centred at (50, 50) with radii 40 and
    // 30, and the colours spread from (60, 50).
    D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES geometry{{n[0], n[1]}, {n[2], n[3]}, n[4], n[5]};
    if (!stops || FAILED(target_->CreateRadialGradientBrush(&geometry, nullptr, stops.ptr(), brush.target())))
      return com::asset<ID2D1Brush>();
    return com::asset<ID2D1Brush>::adopt(brush.detach());
  });
}

// A gradient fill carries the value's transform; a stroke does not.
void graphics::set_gradient_fill(com::asset<ID2D1Brush> brush, const gool::affine_matrix& t) {
  if (brush && !is_identity(t)) {
    D2D1_MATRIX_3X2_F m{t.m11, t.m12, t.m21, t.m22, t.dx, t.dy};
    brush->SetTransform(&m);
  }
  // A null brush is stored too, so a null value or a failed gradient removes the fill, whereas a
  // failed solid colour leaves the old one.
  state_.fill_brush = std::move(brush);
}

void graphics::set_fill_linear_gradient(gool::linear_brush* b) {
  set_gradient_fill(b ? get_linear_gradient_brush(b) : nullptr, b ? b->get_transform() : gool::affine_matrix{});
}

void graphics::set_fill_radial_gradient(gool::radial_brush* b) {
  set_gradient_fill(b ? get_radial_gradient_brush(b) : nullptr, b ? b->get_transform() : gool::affine_matrix{});
}

void graphics::set_stroke_linear_gradient(gool::linear_brush* b) {
  state_.stroke_brush = b ? get_linear_gradient_brush(b) : nullptr;
}
void graphics::set_stroke_radial_gradient(gool::radial_brush* b) {
  state_.stroke_brush = b ? get_radial_gradient_brush(b) : nullptr;
}

// Stroke style objects can't be changed once made, so the setters store the value and drop the
// object; current_stroke_style builds the next one when a stroke needs it.
void graphics::set_line_cap(int cap) {
  state_.line_cap = cap;
  state_.stroke_style.release();
}

void graphics::set_line_join(int join, float miter_limit) {
  state_.line_join = join;
  state_.miter_limit = miter_limit;
  state_.stroke_style.release();
}

void graphics::set_dash_style(int style) {
  state_.dash_style = style;
  state_.stroke_style.release();
}

void graphics::set_dash_pattern(tool::slice<float> pattern, float offset) {
  state_.dash_style = D2D1_DASH_STYLE_CUSTOM;
  state_.dash_pattern.assign(pattern.begin(), pattern.end());
  state_.dash_offset = offset;
  state_.stroke_style.release();
}

// Dashes count in stroke widths, so a new width makes the dashed style again.
void graphics::set_stroke_width(float width) {
  if (width != state_.stroke_width && state_.dash_style != D2D1_DASH_STYLE_SOLID) state_.stroke_style.release();
  state_.stroke_width = width;
}

// Returns the kept style or builds it from the state; the state owns it, and the pointer lasts
// until a setter releases it.
ID2D1StrokeStyle* graphics::current_stroke_style() {
  if (state_.stroke_style) return state_.stroke_style.ptr();
  ID2D1Factory* f = factory();
  if (!f) return nullptr;
  auto cap = D2D1_CAP_STYLE(state_.line_cap);
  // Direct2D's dot style has dashes of zero length that only their caps make visible. Flat caps
  // would draw nothing, so they become square for the dashes, while the line's ends stay flat.
  D2D1_CAP_STYLE dash_cap = state_.dash_style == D2D1_DASH_STYLE_DOT && cap == D2D1_CAP_STYLE_FLAT
                                ? D2D1_CAP_STYLE_SQUARE
                                : cap;
  // Direct2D multiplies dashes and offset by the stroke width, so they are divided by it here: at
  // width 2 a pattern of 6, 4 is passed as 3, 2. A width of 0 counts as 1 to avoid dividing by
  // zero.
  float unit = state_.stroke_width > 0 ? state_.stroke_width : 1.0f;
  D2D1_STROKE_STYLE_PROPERTIES props{cap, cap, dash_cap, D2D1_LINE_JOIN(state_.line_join), state_.miter_limit,
                                     D2D1_DASH_STYLE(state_.dash_style), state_.dash_offset / unit};
  // Direct2D accepts a dash array only with the custom style; the preset styles must pass null and
  // a count of 0.
  bool custom = state_.dash_style == D2D1_DASH_STYLE_CUSTOM && !state_.dash_pattern.empty();
  std::vector<float> dashes;
  if (custom)
    for (float d : state_.dash_pattern) dashes.push_back(d / unit);
  f->CreateStrokeStyle(&props, custom ? dashes.data() : nullptr, UINT32(dashes.size()), state_.stroke_style.target());
  return state_.stroke_style.ptr();
}

ID2D1Brush* graphics::fill_brush() {
  // The opacity is set on each fetch, so a changed global alpha takes effect without making the
  // brush again.
  if (state_.fill_brush) state_.fill_brush->SetOpacity(state_.record.global_alpha);
  return state_.fill_brush.ptr();
}

// Null also when the width is not positive, which lets callers skip the stroke with a single test.
ID2D1Brush* graphics::stroke_brush() {
  if (state_.stroke_brush && state_.stroke_width > 0) {
    state_.stroke_brush->SetOpacity(state_.record.global_alpha);
    return state_.stroke_brush.ptr();
  }
  return nullptr;
}

void graphics::clear_brush_caches() {
  // Assigning a fresh cache resets the ring position along with the entries. Brushes already held
  // by the state are not touched.
  linear_cache_ = {};
  radial_cache_ = {};
}

}  // namespace d2d
