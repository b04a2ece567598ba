// The GDI+ surface's frame: construction over a device context or a bitmap, the render
// settings, the drawing state with its save and restore, clips, the drawing offset and the
// world transform with the conversions between world and screen.
#include "platform/windows/gdi/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "html/style/style.h"
#include "platform/windows/gdi/application.h"
#include "platform/windows/gdi/path.h"

namespace gdi {

namespace {

// Row-vector convention: the translation sits in m[4] and m[5], and x' takes m[0] and m[2]. With
// {2, 0, 0, 2, 10, 0} the point (3, 4) becomes (16, 8).
gool::pointf map_point(const float (&m)[6], gool::pointf p) {
  return {p.x * m[0] + p.y * m[2] + m[4], p.x * m[1] + p.y * m[3] + m[5]};
}

}  // namespace

Gdiplus::Rect gdiplus_rect(const gool::rect& r) {
  // Edges are subtracted in 64 bits, since int would overflow: from -2000000000 to 2000000000 the
  // distance is 4000000000, which is held at INT32_MAX.
  auto extent = [](int from, int to) { return int(std::min<int64_t>(std::llabs(int64_t(to) - from), INT32_MAX)); };
  return {r.left, r.top, extent(r.left, r.right), extent(r.top, r.bottom)};
}

// Brushes and pen are shared by handle, not cloned. That works because the setters swap the handle
// in the current state and leave the GDI+ object alone, so a saved level keeps its own look.
void graphics::state::copy_from(const state& o) {
  record.copy_from(o.record);
  token = o.token;
  stroke_width = o.stroke_width;
  stroke_brush = o.stroke_brush;
  line_cap = o.line_cap;
  line_join = o.line_join;
  dash_style = o.dash_style;
  dash_pattern = o.dash_pattern;
  dash_offset = o.dash_offset;
  pen = o.pen;
  fill_brush = o.fill_brush;
}

graphics::graphics(tool::handle<graphics_object> target, uint8_t quality, bool transparent_target)
    : target_(std::move(target)), transparent_(transparent_target), quality_(quality) {
  apply_render_settings();
}

graphics::~graphics() = default;

void graphics::before_final_release() {
  unwind_all();
  // Saved levels hold handles to the same brushes and pens as the current state, so both must let
  // go before the surface's references are gone.
  saved_.clear();
  state_.pen.reset();
  state_.stroke_brush.reset();
  state_.fill_brush.reset();
  release_hook();
  gool::graphics::before_final_release();
}

tool::handle<graphics> graphics::create_for_dc(HDC dc) {
  tool::handle<graphics_object> g(new graphics_object);
  if (!g->check(GdipCreateFromHDC(dc, g->slot()))) return nullptr;
  return new graphics(g, 255, false);
}

tool::handle<graphics> graphics::create_for_bitmap(tool::handle<bitmap_object> bitmap, gool::argb clear_color) {
  tool::handle<graphics_object> g(new graphics_object);
  UINT w = 0, h = 0;
  if (!bitmap || !g->check(GdipGetImageGraphicsContext(bitmap->get(), g->slot()))) return nullptr;
  GdipGetImageWidth(bitmap->get(), &w);
  GdipGetImageHeight(bitmap->get(), &h);
  // Any alpha below 255 in the clear colour marks the target transparent, which turns ClearType
  // off while the text mode is 255. 0x80FFFFFF gives 128, so transparent.
  tool::handle<graphics> surface(new graphics(g, 0, (clear_color >> 24) < 255));
  surface->check(GdipGraphicsClear(g->get(), clear_color));
  surface->clip_box = {0, 0, int(w), int(h)};
  return surface;
}

// Does nothing without a target, so the constructor can call it on an empty handle.
void graphics::apply_render_settings() {
  GpGraphics* g = target();
  if (!g) return;
  bool high = quality_ != 0 && quality_ != 255;
  // Coordinates are device pixels; the GDI+ default unit depends on the device and would scale
  // printer output differently.
  check(GdipSetPageUnit(g, Gdiplus::UnitPixel));
  check(GdipSetCompositingQuality(g, high ? Gdiplus::CompositingQualityDefault : Gdiplus::CompositingQualityHighSpeed));
  check(GdipSetPixelOffsetMode(g, high ? Gdiplus::PixelOffsetModeHighQuality : Gdiplus::PixelOffsetModeHighSpeed));
  check(GdipSetSmoothingMode(g, high ? Gdiplus::SmoothingModeHighQuality : Gdiplus::SmoothingModeHighSpeed));
  check(GdipSetInterpolationMode(g, high ? Gdiplus::InterpolationModeHighQuality : Gdiplus::InterpolationModeBilinear));
  check(GdipSetTextRenderingHint(g, high ? Gdiplus::TextRenderingHintAntiAlias : Gdiplus::TextRenderingHintSystemDefault));
}

// Null unless the running application is of this back end's type, so callers must expect null.
gool::application* graphics::get_application() {
  mswin::application* app = mswin::application::instance();
  return app && app->is_of_type(application::type_id()) ? app : nullptr;
}

tool::handle<gool::path> graphics::create_path() { return new path; }

// Returns whether antialiasing was on before, for the caller to put back; a failed query reads as
// off.
bool graphics::set_antialiasing(bool on) {
  Gdiplus::SmoothingMode was = Gdiplus::SmoothingModeNone;
  check(GdipGetSmoothingMode(target(), &was));
  check(GdipSetSmoothingMode(target(), on ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone));
  return was > Gdiplus::SmoothingModeNone;
}

int graphics::save_state() {
  int depth = int(saved_.size());
  // The token goes into the current state before the copy, so the saved level carries the token
  // that restore_state needs. The first save returns depth 0, the count before the push.
  check(GdipSaveGraphics(target(), &state_.token));
  saved_.push_back(std::make_unique<state>());
  saved_.back()->copy_from(state_);
  // The new level counts only the layers opened in it: unwinding it leaves the outer ones.
  state_.record.layer_count = 0;
  return depth;
}

void graphics::restore_state() {
  if (saved_.empty()) return;
  // Copying first brings back the token of the level being left, together with the outer layer
  // count; the GDI+ restore below then uses that token. With nothing saved the call is ignored.
  state_.copy_from(*saved_.back());
  saved_.pop_back();
  check(GdipRestoreGraphics(target(), state_.token));
}

void graphics::push_clip_rect(const gool::rect& r) {
  save_state();
  Gdiplus::Rect area = gdiplus_rect(r);
  // Intersecting means a nested clip can only narrow the outer one; pop_clip widens it again by
  // restoring the whole state.
  check(GdipSetClipRectI(target(), area.X, area.Y, area.Width, area.Height, Gdiplus::CombineModeIntersect));
}

void graphics::push_clip_path(gool::path* p) {
  // The state is saved even for a null path, so each push still has its matching pop_clip. A path
  // passed here must be one of this back end's, as the cast is unchecked.
  save_state();
  if (p) check(GdipSetClipPath(target(), static_cast<path*>(p)->native(), Gdiplus::CombineModeIntersect));
}

void graphics::pop_clip() {
  apply_render_settings();
  // Layers opened inside the clip are popped while their count is still in the current record;
  // restore_state overwrites that record with the outer level's.
  pop_counted_layers();
  restore_state();
}

void graphics::set_offset(gool::point offset) {
  offset_ = offset;
  // The clip box is in drawing coordinates, so it moves against the offset: with an offset of 10,
  // edges 0 and 100 become -10 and 90. The transform adds to the one in force.
  clip_box.left -= offset.x;
  clip_box.right -= offset.x;
  clip_box.top -= offset.y;
  clip_box.bottom -= offset.y;
  check(GdipTranslateWorldTransform(target(), float(offset.x), float(offset.y), Gdiplus::MatrixOrderPrepend));
}

// Falls back to the identity when there is no target or a GDI+ call fails. Being const, it cannot
// use check, so such a failure is not recorded.
gool::affine_matrix graphics::get_transform() const {
  float m[6] = {1, 0, 0, 1, 0, 0};
  GpMatrix* matrix = nullptr;
  if (target() && GdipCreateMatrix2(1, 0, 0, 1, 0, 0, &matrix) == Gdiplus::Ok) {
    if (GdipGetWorldTransform(target(), matrix) != Gdiplus::Ok || GdipGetMatrixElements(matrix, m) != Gdiplus::Ok)
      m[0] = 1, m[1] = 0, m[2] = 0, m[3] = 1, m[4] = 0, m[5] = 0;
    GdipDeleteMatrix(matrix);
  }
  return {m[0], m[1], m[2], m[3], m[4], m[5]};
}

void graphics::multiply_transform(const gool::affine_matrix& a) {
  GpMatrix* matrix = nullptr;
  if (!check(GdipCreateMatrix2(a.m11, a.m12, a.m21, a.m22, a.dx, a.dy, &matrix))) return;
  // Prepending makes the new matrix act on points before the existing transform. Over a
  // translation by 10, a scale of 2 takes x = 3 to 16, not 26.
  check(GdipMultiplyWorldTransform(target(), matrix, Gdiplus::MatrixOrderPrepend));
  GdipDeleteMatrix(matrix);
}

void graphics::set_transform(const gool::affine_matrix& a) {
  GpMatrix* matrix = nullptr;
  if (!check(GdipCreateMatrix2(a.m11, a.m12, a.m21, a.m22, a.dx, a.dy, &matrix))) return;
  check(GdipSetWorldTransform(target(), matrix));
  GdipDeleteMatrix(matrix);
}

void graphics::translate(gool::pointf by) {
  check(GdipTranslateWorldTransform(target(), by.x, by.y, Gdiplus::MatrixOrderPrepend));
}

// Scaling, rotation and skew about a centre: moved there, transformed, moved back.
void graphics::scale(gool::sizef by, gool::pointf c) {
  // The translation c - s * c keeps the centre fixed: scaling by 2 about x = 10 gives dx = -10,
  // and 10 maps to 20 - 10 = 10.
  multiply_transform({by.width, 0, 0, by.height, c.x - by.width * c.x, c.y - by.height * c.y});
}

void graphics::rotate(float radians, gool::pointf c) {
  // As each step is prepended, the last call acts on points first: they move by -c, turn, then
  // move back by c. GDI+ takes the angle in degrees.
  translate(c);
  check(GdipRotateWorldTransform(target(), radians * degrees_per_radian, Gdiplus::MatrixOrderPrepend));
  translate({-c.x, -c.y});
}

void graphics::skew(gool::sizef by, gool::pointf c) {
  translate(c);
  // The factors are slopes, not angles: x gains y * by.width and y gains x * by.height. With a
  // width of 0.5, (0, 10) goes to (5, 10).
  multiply_transform({1, by.height, by.width, 1, 0, 0});
  translate({-c.x, -c.y});
}

void graphics::world_to_screen_points(tool::tslice<gool::pointf> points) const {
  gool::affine_matrix a = get_transform();
  const float m[6] = {a.m11, a.m12, a.m21, a.m22, a.dx, a.dy};
  for (gool::pointf& p : points) p = map_point(m, p);
}

void graphics::screen_to_world_points(tool::tslice<gool::pointf> points) const {
  gool::affine_matrix a = get_transform();
  float det = a.m11 * a.m22 - a.m12 * a.m21;
  // A transform that flattens the plane has no inverse, so the points are left as they came.
  if (det == 0 || !std::isfinite(det)) return;
  // The inverse of the 2x2 part, then the translation carried through it. For a scale of 2 and dx
  // = 10, det is 4, the factor 0.5 and the shift -5, so 16 returns to 3.
  const float m[6] = {a.m22 / det, -a.m12 / det, -a.m21 / det, a.m11 / det, (a.m21 * a.dy - a.m22 * a.dx) / det,
                      (a.m12 * a.dx - a.m11 * a.dy) / det};
  for (gool::pointf& p : points) p = map_point(m, p);
}

}  // namespace gdi
