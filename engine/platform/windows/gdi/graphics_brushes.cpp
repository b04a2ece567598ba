// Fill and stroke of the GDI+ surface: solid, gradient and texture brushes kept in the state,
// and the pen made from the stroke settings, kept until one of them changes.
#include <cmath>

#include "gool/image.h"
#include "platform/windows/gdi/gradient_brushes.h"
#include "platform/windows/gdi/graphics.h"

namespace gdi {

namespace {

// Null when GDI+ makes no brush, which the state treats as no fill or no stroke.
tool::handle<brush_object> solid_brush(gool::argb color) {
  tool::handle<brush_object> b(new brush_object);
  b->check(GdipCreateSolidFill(color, b->slot()));
  return b->get() ? b : nullptr;
}

// Only a solid brush has one colour to report; gradients, textures, a missing brush and failed
// queries all give nullopt. The type is asked first because the colour call applies to solid
// brushes alone.
std::optional<gool::argb> solid_color_of(const tool::handle<brush_object>& b) {
  Gdiplus::BrushType type = Gdiplus::BrushTypeHatchFill;
  ARGB color = 0;
  if (!b || GdipGetBrushType(b->get(), &type) != Gdiplus::Ok || type != Gdiplus::BrushTypeSolidColor ||
      GdipGetSolidFillColor(b->get(), &color) != Gdiplus::Ok)
    return std::nullopt;
  return gool::argb(color);
}

}  // namespace

// The clip is measured when the brush is set, in world units, and only its size is passed on. A
// later clip or transform change does not rebuild the brush.
tool::handle<brush_object> graphics::gradient_brush_of(gool::brush* b) {
  if (!b) return nullptr;
  Gdiplus::Rect clip{0, 0, 0, 0};
  check(GdipGetClipBoundsI(target(), &clip));
  gool::size area{clip.Width, clip.Height};
  if (b->get_type() == gool::brush::linear) return make_linear_gradient_brush(*static_cast<gool::linear_brush*>(b), area);
  if (b->get_type() == gool::brush::radial) return make_radial_gradient_brush(*static_cast<gool::radial_brush*>(b), area);
  return nullptr;
}

void graphics::set_fill_color(std::optional<gool::argb> color) {
  // Colour 0 means no fill, the same as nullopt, and get_fill_color then returns nullopt. Zero
  // alpha with other bits set, such as 0x00FFFFFF, still makes a brush.
  state_.fill_brush = color && *color != 0 ? solid_brush(*color) : nullptr;
}

// A null gradient clears the fill.
void graphics::set_fill_linear_gradient(gool::linear_brush* b) { state_.fill_brush = gradient_brush_of(b); }
void graphics::set_fill_radial_gradient(gool::radial_brush* b) { state_.fill_brush = gradient_brush_of(b); }

tool::handle<brush_object> texture_brush(gool::image* img) {
  tool::handle<gool::bitmap> pixels = img ? img->render_to_bitmap(nullptr, img->get_size()) : nullptr;
  tool::handle<bitmap_object> source = pixels ? bitmap_of(pixels.ptr()) : nullptr;
  if (!source) return nullptr;
  tool::handle<brush_object> texture(new brush_object);
  return texture->check(GdipCreateTexture(source->get(), Gdiplus::WrapModeTile, texture->slot())) ? texture : nullptr;
}

void graphics::set_fill_image(gool::image* img) {
  // An image that yields no texture leaves the previous fill in place, unlike the colour and
  // gradient setters, which clear it.
  if (tool::handle<brush_object> texture = texture_brush(img)) state_.fill_brush = texture;
}

void graphics::set_stroke_brush(tool::handle<brush_object> brush) {
  state_.stroke_brush = std::move(brush);
  // The cached pen was made from the old brush, so it is dropped and current_pen builds another on
  // the next stroke.
  state_.pen.reset();
}

void graphics::set_stroke_color(std::optional<gool::argb> color) {
  set_stroke_brush(color && *color != 0 ? solid_brush(*color) : nullptr);
}

void graphics::set_stroke_linear_gradient(gool::linear_brush* b) { set_stroke_brush(gradient_brush_of(b)); }
void graphics::set_stroke_radial_gradient(gool::radial_brush* b) { set_stroke_brush(gradient_brush_of(b)); }

std::optional<gool::argb> graphics::get_fill_color() const { return solid_color_of(state_.fill_brush); }
std::optional<gool::argb> graphics::get_stroke_color() const { return solid_color_of(state_.stroke_brush); }

void graphics::set_stroke_width(float width) {
  state_.stroke_width = width;
  state_.pen.reset();
}

void graphics::set_line_cap(int cap) {
  state_.line_cap = cap;
  state_.pen.reset();
}

// The miter limit is not kept: every pen has 1.
void graphics::set_line_join(int join, float) {
  state_.line_join = join;
  state_.pen.reset();
}

void graphics::set_dash_style(int style) {
  state_.dash_style = style;
  state_.pen.reset();
}

// The lengths are kept in stroke widths of the moment, as the pen takes them.
void graphics::set_dash_pattern(tool::slice<float> pattern, float offset) {
  // Custom is the style that makes current_pen read the dash array.
  state_.dash_style = Gdiplus::DashStyleCustom;
  state_.dash_pattern.assign(pattern.begin(), pattern.end());
  // GDI+ multiplies dash lengths by the pen width. At width 2, lengths {4, 2} are kept as {2, 1}
  // and drawn as 4 and 2. A width of 0 leaves them undivided.
  if (state_.stroke_width > 0)
    for (float& d : state_.dash_pattern) d /= state_.stroke_width;
  // Kept in the caller's units, unlike the lengths; current_pen divides it by the width when it
  // makes the pen.
  state_.dash_offset = offset;
  state_.pen.reset();
}

// The pen belongs to the state: the pointer should not be held across a stroke setter or
// restore_state, which may release it.
GpPen* graphics::current_pen() {
  if (state_.pen) return state_.pen->get();
  // This also guarantees a width above zero for the dash offset division below.
  if (!stroke_usable()) return nullptr;
  tool::handle<pen_object> pen(new pen_object);
  if (!pen->check(GdipCreatePen2(state_.stroke_brush->get(), state_.stroke_width, Gdiplus::UnitWorld, pen->slot())))
    return nullptr;
  GpPen* p = pen->get();
  // 0 to 3 are the GDI+ flat, square, round and triangle caps; any other value keeps the pen's
  // default.
  if (state_.line_cap >= 0 && state_.line_cap <= 3) {
    pen->check(GdipSetPenStartCap(p, Gdiplus::LineCap(state_.line_cap)));
    pen->check(GdipSetPenEndCap(p, Gdiplus::LineCap(state_.line_cap)));
  }
  if (state_.line_join >= 0 && state_.line_join <= 3) pen->check(GdipSetPenLineJoin(p, Gdiplus::LineJoin(state_.line_join)));
  pen->check(GdipSetPenMiterLimit(p, 1.0f));
  // 0 to 4 are the built-in styles, solid to dash-dot-dot, which need no array.
  if (state_.dash_style >= 0 && state_.dash_style <= 4) {
    pen->check(GdipSetPenDashStyle(p, Gdiplus::DashStyle(state_.dash_style)));
  } else if (state_.dash_style == Gdiplus::DashStyleCustom) {
    pen->check(GdipSetPenDashArray(p, state_.dash_pattern.data(), INT(state_.dash_pattern.size())));
    // An offset of 3 at width 2 is passed as 1.5.
    pen->check(GdipSetPenDashOffset(p, state_.dash_offset / state_.stroke_width));
  }
  // Cached only once the pen exists, so a failed creation is tried again at the next call. A
  // failed setting stays in the pen's holder and the pen is still used.
  state_.pen = pen;
  return p;
}

}  // namespace gdi
