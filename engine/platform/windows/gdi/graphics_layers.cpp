// Layers of the GDI+ surface, which GDI+ lacks: each is an offscreen premultiplied bitmap of the
// device pixels its area covers, with its own graphics under the target's transform, that takes
// the target's place until the layer is popped. The pop cuts the bitmap's alpha by the mask or
// outside the path and draws it, untransformed, onto the restored target at the layer's opacity.
// An opaque filter layer is a container alone; filters are not drawn here.
#include <algorithm>
#include <cmath>

#include "gool/image.h"
#include "gool/premultiply.h"
#include "platform/windows/gdi/graphics.h"
#include "platform/windows/gdi/path.h"
#include "tool/format/saturate.h"

namespace gdi {

namespace {

// A premultiplied pixel with its alpha scaled by f / 256.
gool::argb scale_pixel(gool::argb p, uint32_t f) {
  gool::argb straight = gool::unpremultiply(p);
  uint32_t alpha = ((straight >> 24) * f) >> 8;
  return gool::premultiply((straight & 0x00FFFFFF) | (alpha << 24));
}

// Keeps of each pixel the share `keep` gives (0 none, 255 all).
void cut_pixel(gool::argb& p, uint32_t keep) {
  if (keep == 0) p = 0;
  else if (keep < 255) p = scale_pixel(p, keep);
}

uint32_t luminance_of(gool::argb p) {
  return (2126 * ((p >> 16) & 0xFF) + 7152 * ((p >> 8) & 0xFF) + 722 * (p & 0xFF) + 5000) / 10000;
}

// The layer's pixels, locked for change while it lives.
class locked_pixels {
public:
  locked_pixels(bitmap_object& b, UINT mode, Gdiplus::PixelFormat format) : b_(b) {
    locked_ = b.check(GdipBitmapLockBits(b.get(), nullptr, mode, format, &data_));
  }
  ~locked_pixels() {
    if (locked_) b_.check(GdipBitmapUnlockBits(b_.get(), &data_));
  }
  locked_pixels(const locked_pixels&) = delete;
  locked_pixels& operator=(const locked_pixels&) = delete;
  bool ok() const { return locked_; }
  gool::argb* row(UINT y) const {
    return reinterpret_cast<gool::argb*>(static_cast<BYTE*>(data_.Scan0) + size_t(y) * size_t(data_.Stride));
  }
  UINT width() const { return data_.Width; }
  UINT height() const { return data_.Height; }

private:
  bitmap_object& b_;
  Gdiplus::BitmapData data_{};
  bool locked_ = false;
};

// The graphics' world transform set to the affine, then moved by the offset.
void set_world(graphics_object& g, const gool::affine_matrix& a, float dx = 0, float dy = 0) {
  GpMatrix* m = nullptr;
  if (!g.check(GdipCreateMatrix2(a.m11, a.m12, a.m21, a.m22, a.dx, a.dy, &m))) return;
  g.check(GdipSetWorldTransform(g.get(), m));
  GdipDeleteMatrix(m);
  if (dx != 0 || dy != 0) g.check(GdipTranslateWorldTransform(g.get(), dx, dy, Gdiplus::MatrixOrderAppend));
}

double held_within(double v, double lo, double hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }

}  // namespace

bool graphics::open_offscreen(layer& l, gool::point origin, gool::size size, uint8_t opacity) {
  l.bitmap = new bitmap_object;
  l.bitmap->check(GdipCreateBitmapFromScan0(std::max(size.width, 1), std::max(size.height, 1), 0,
                                            Gdiplus::PixelFormat32bppPARGB, nullptr, l.bitmap->slot()));
  l.saved_target = target_;
  l.origin = origin;
  l.opacity = opacity;
  l.outer = get_transform();
  tool::handle<graphics_object> g(new graphics_object);
  if (!l.bitmap->get() || !g->check(GdipGetImageGraphicsContext(l.bitmap->get(), g->slot()))) {
    // The layer stays on the stack so that pushes and pops pair; drawing goes on where it was.
    l.bitmap.reset();
    check(Gdiplus::OutOfMemory);
    check(GdipBeginContainer2(target(), &l.container));
    return false;
  }
  target_ = g;
  check(GdipGraphicsClear(g->get(), 0x00FFFFFF));
  check(GdipBeginContainer2(g->get(), &l.container));
  // The layer's pixels are the device's: drawing in it goes through the outer transform, so that a
  // scaled layer keeps the device's resolution.
  set_world(*g, l.outer, -float(origin.x), -float(origin.y));
  return true;
}

void graphics::push_filter_layer(const gool::rect&, tool::resource*) {
  layer l;
  check(GdipBeginContainer2(target(), &l.container));
  layers_.push_back(std::move(l));
  apply_render_settings();
}

void graphics::open_clipped_offscreen(layer& l, const Gdiplus::RectF& area, uint8_t opacity, bool whole) {
  layer_area seen = seen_area(area, whole);
  if (open_offscreen(l, {seen.device.left, seen.device.top}, {seen.device.width(), seen.device.height()}, opacity))
    check(GdipSetClipRect(target(), seen.world.X, seen.world.Y, seen.world.Width, seen.world.Height,
                          Gdiplus::CombineModeReplace));
  layers_.push_back(std::move(l));
  apply_render_settings();
}

// The part of the area the target's clip shows (all of it when whole), held within the clip's
// edges so that any bounds, however far, give whole pixels and a layer far larger than what can
// be seen costs no more than the part that can; and the device pixels covering that part.
graphics::layer_area graphics::seen_area(const Gdiplus::RectF& b, bool whole) {
  double left = b.X, top = b.Y, right = double(b.X) + double(b.Width), bottom = double(b.Y) + double(b.Height);
  if (!whole) {
    Gdiplus::Rect clip{0, 0, 0, 0};
    check(GdipGetClipBoundsI(target(), &clip));
    double clip_right = double(clip.X) + double(clip.Width), clip_bottom = double(clip.Y) + double(clip.Height);
    left = held_within(left, clip.X, clip_right), right = held_within(right, left, clip_right);
    top = held_within(top, clip.Y, clip_bottom), bottom = held_within(bottom, top, clip_bottom);
  }
  gool::affine_matrix m = get_transform();
  double device_left = INFINITY, device_top = INFINITY, device_right = -INFINITY, device_bottom = -INFINITY;
  for (double x : {left, right})
    for (double y : {top, bottom}) {
      double dx = x * m.m11 + y * m.m21 + m.dx, dy = x * m.m12 + y * m.m22 + m.dy;
      device_left = std::min(device_left, dx), device_right = std::max(device_right, dx);
      device_top = std::min(device_top, dy), device_bottom = std::max(device_bottom, dy);
    }
  gool::rect device{tool::saturate_int32(std::floor(device_left)), tool::saturate_int32(std::floor(device_top)),
                    tool::saturate_int32(std::ceil(device_right)), tool::saturate_int32(std::ceil(device_bottom))};
  if (!(device.right >= device.left && device.bottom >= device.top)) device = {};
  return {{float(left), float(top), float(right - left), float(bottom - top)}, device};
}

// A translucent element's layer: its content is drawn at the opacity when the layer is popped.
// An opaque one opens nothing, as GDI+ has no rectangle layers to clip by.
void graphics::push_rect_layer(const gool::rect& area, uint8_t opacity) {
  if (opacity == 255 || !target()) return;
  Gdiplus::RectF bounds{float(area.left), float(area.top), float(std::fabs(double(area.right) - area.left)),
                        float(std::fabs(double(area.bottom) - area.top))};
  layer l;
  open_clipped_offscreen(l, bounds, opacity, false);
}

void graphics::push_path_layer(gool::path* gp, uint8_t opacity) {
  if (!gp || !target()) return;
  auto* p = static_cast<path*>(gp);
  p->close_path();
  Gdiplus::RectF b{0, 0, 0, 0};
  if (!p->check(GdipGetPathWorldBounds(p->native(), &b, nullptr, nullptr))) return;
  layer l;
  GpPath* copy = nullptr;
  if (!p->check(GdipClonePath(p->native(), &copy))) return;
  l.clip_path = new path(copy);
  layer_area seen = seen_area(b, false);
  if (open_offscreen(l, {seen.device.left, seen.device.top}, {seen.device.width(), seen.device.height()}, opacity)) {
    const Gdiplus::RectF& w = seen.world;
    check(GdipSetClipRect(target(), w.X, w.Y, w.Width, w.Height, Gdiplus::CombineModeReplace));
    // With the even-odd rule the frame around the seen part covers what lies outside the path.
    float x = std::floor(w.X) - 1, y = std::floor(w.Y) - 1;
    l.clip_path->check(GdipAddPathRectangle(l.clip_path->native(), x, y, std::ceil(w.X + w.Width) + 1 - x,
                                            std::ceil(w.Y + w.Height) + 1 - y));
    l.clip_path->check(GdipSetPathFillMode(l.clip_path->native(), Gdiplus::FillModeAlternate));
  }
  layers_.push_back(std::move(l));
  apply_render_settings();
}

// The mask's alpha (or its luminance) keeps the content, one mask pixel per layer pixel from
// the area's corner.
void graphics::push_mask_layer(gool::image* mask, const gool::rect& area, bool luminance, uint8_t opacity) {
  if (!mask || !target()) return;
  tool::handle<gool::bitmap> pixels = mask->render_to_bitmap(nullptr, mask->get_size());
  if (!pixels) return;
  layer l;
  l.mask = pixels;
  l.mask_luminance = luminance;
  gool::size sz = pixels->get_size();
  open_clipped_offscreen(l, {float(area.left), float(area.top), float(sz.width), float(sz.height)}, opacity, true);
}

void graphics::finish_layer(layer& l) {
  if (l.mask) {
    locked_pixels px(*l.bitmap, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppPARGB);
    tool::slice<gool::argb> m = l.mask->pixels();
    size_t w = size_t(l.mask->width());
    if (px.ok() && w > 0)
      for (size_t i = 0; i < m.length && i / w < px.height() && i % w < px.width(); ++i) {
        gool::argb mp = m[i];
        cut_pixel(px.row(UINT(i / w))[i % w], l.mask_luminance ? luminance_of(mp) : (mp >> 24));
      }
  }
  if (l.clip_path) {
    UINT w = 0, h = 0;
    GdipGetImageWidth(l.bitmap->get(), &w);
    GdipGetImageHeight(l.bitmap->get(), &h);
    bitmap_object coverage;
    graphics_object cg;
    if (coverage.check(GdipCreateBitmapFromScan0(INT(w), INT(h), 0, Gdiplus::PixelFormat32bppRGB, nullptr, coverage.slot())) &&
        coverage.check(GdipGetImageGraphicsContext(coverage.get(), cg.slot()))) {
      GpBrush* white = nullptr;
      GdipSetSmoothingMode(cg.get(), Gdiplus::SmoothingModeAntiAlias);
      set_world(cg, l.outer, -float(l.origin.x) - 0.5f, -float(l.origin.y) - 0.5f);
      if (GdipCreateSolidFill(0xFFFFFFFF, &white) == Gdiplus::Ok) {
        coverage.check(GdipFillPath(cg.get(), white, l.clip_path->native()));
        GdipDeleteBrush(white);
      }
      locked_pixels outside(coverage, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppRGB);
      locked_pixels px(*l.bitmap, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite,
                       Gdiplus::PixelFormat32bppPARGB);
      if (outside.ok() && px.ok())
        for (UINT y = 0; y < px.height(); ++y)
          for (UINT x = 0; x < px.width(); ++x) cut_pixel(px.row(y)[x], 255 - ((outside.row(y)[x] >> 16) & 0xFF));
    }
  }
}

void graphics::pop_layer() {
  if (layers_.empty()) return;
  layer l = std::move(layers_.back());
  layers_.pop_back();
  if (!l.bitmap) {
    check(GdipEndContainer(target(), l.container));
    apply_render_settings();
    return;
  }
  finish_layer(l);
  check(GdipEndContainer(target(), l.container));
  target_ = l.saved_target;
  UINT w = 0, h = 0;
  GdipGetImageWidth(l.bitmap->get(), &w);
  GdipGetImageHeight(l.bitmap->get(), &h);
  faded_attributes faded(l.opacity);
  // The pixels are the device's: drawn without the transform, which then comes back.
  set_world(*target_, {});
  check(GdipDrawImageRectRectI(target(), l.bitmap->get(), l.origin.x, l.origin.y, INT(w), INT(h), 0, 0, INT(w), INT(h),
                               Gdiplus::UnitPixel, faded.get(), nullptr, nullptr));
  set_world(*target_, l.outer);
  apply_render_settings();
}

}  // namespace gdi
