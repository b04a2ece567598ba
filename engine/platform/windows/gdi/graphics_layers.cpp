// Layers of the GDI+ surface, which GDI+ lacks: each is an offscreen premultiplied bitmap with
// its own graphics that takes the target's place until the layer is popped. The pop cuts the
// bitmap's alpha by the mask or outside the path and draws it onto the restored target at the
// layer's opacity. An opaque filter layer is a container alone; filters are not drawn here.
#include <algorithm>
#include <cmath>

#include "gool/image.h"
#include "gool/premultiply.h"
#include "platform/windows/gdi/graphics.h"
#include "platform/windows/gdi/path.h"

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

}  // namespace

bool graphics::open_offscreen(layer& l, gool::point origin, gool::size size, uint8_t opacity) {
  l.bitmap = new bitmap_object;
  l.bitmap->check(GdipCreateBitmapFromScan0(std::max(size.width, 1), std::max(size.height, 1), 0,
                                            Gdiplus::PixelFormat32bppPARGB, nullptr, l.bitmap->slot()));
  l.saved_target = target_;
  l.origin = origin;
  l.opacity = opacity;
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
  check(GdipTranslateWorldTransform(g->get(), -float(origin.x), -float(origin.y), Gdiplus::MatrixOrderPrepend));
  return true;
}

void graphics::push_filter_layer(const gool::rect&, tool::resource*) {
  layer l;
  check(GdipBeginContainer2(target(), &l.container));
  layers_.push_back(std::move(l));
  apply_render_settings();
}

void graphics::open_clipped_offscreen(layer& l, const gool::rect& area, uint8_t opacity) {
  if (open_offscreen(l, {area.left, area.top}, {area.width(), area.height()}, opacity))
    check(GdipSetClipRectI(target(), area.left, area.top, area.width(), area.height(), Gdiplus::CombineModeReplace));
  layers_.push_back(std::move(l));
  apply_render_settings();
}

// Each edge is held within the target clip's, so that any bounds, however far, give whole pixels
// and a layer far larger than what can be seen costs no more than the part that can.
gool::rect graphics::visible_part(const Gdiplus::RectF& b) {
  Gdiplus::Rect clip{0, 0, 0, 0};
  check(GdipGetClipBoundsI(target(), &clip));
  double clip_left = clip.X, clip_top = clip.Y;
  double clip_right = clip_left + double(clip.Width), clip_bottom = clip_top + double(clip.Height);
  double left = std::clamp(std::floor(double(b.X)), clip_left, clip_right);
  double top = std::clamp(std::floor(double(b.Y)), clip_top, clip_bottom);
  double right = std::clamp(std::ceil(double(b.X) + double(b.Width)), left, clip_right);
  double bottom = std::clamp(std::ceil(double(b.Y) + double(b.Height)), top, clip_bottom);
  return {int(left), int(top), int(right), int(bottom)};
}

// A translucent element's layer: its content is drawn at the opacity when the layer is popped.
// An opaque one opens nothing, as GDI+ has no rectangle layers to clip by.
void graphics::push_rect_layer(const gool::rect& area, uint8_t opacity) {
  if (opacity == 255 || !target()) return;
  Gdiplus::RectF bounds{float(area.left), float(area.top), float(std::fabs(double(area.right) - area.left)),
                        float(std::fabs(double(area.bottom) - area.top))};
  layer l;
  open_clipped_offscreen(l, visible_part(bounds), opacity);
}

void graphics::push_path_layer(gool::path* gp, uint8_t opacity) {
  if (!gp || !target()) return;
  auto* p = static_cast<path*>(gp);
  p->close_path();
  Gdiplus::RectF b{0, 0, 0, 0};
  if (!p->check(GdipGetPathWorldBounds(p->native(), &b, nullptr, nullptr))) return;
  gool::rect seen = visible_part(b);
  gool::point origin{seen.left, seen.top};
  gool::size size{seen.width(), seen.height()};
  layer l;
  GpPath* copy = nullptr;
  if (!p->check(GdipClonePath(p->native(), &copy))) return;
  l.clip_path = new path(copy);
  if (open_offscreen(l, origin, size, opacity)) {
    float x0 = std::max(b.X, float(origin.x)), y0 = std::max(b.Y, float(origin.y));
    float x1 = std::min(b.X + b.Width, float(origin.x + size.width)), y1 = std::min(b.Y + b.Height, float(origin.y + size.height));
    check(GdipSetClipRect(target(), x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f), Gdiplus::CombineModeReplace));
    // With the even-odd rule the frame around the layer covers what lies outside the path.
    l.clip_path->check(GdipAddPathRectangle(l.clip_path->native(), float(origin.x - 1), float(origin.y - 1),
                                            float(size.width + 2), float(size.height + 2)));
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
  open_clipped_offscreen(l, {area.left, area.top, area.left + sz.width, area.top + sz.height}, opacity);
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
    GpGraphics* cg = nullptr;
    if (coverage.check(GdipCreateBitmapFromScan0(INT(w), INT(h), 0, Gdiplus::PixelFormat32bppRGB, nullptr, coverage.slot())) &&
        coverage.check(GdipGetImageGraphicsContext(coverage.get(), &cg))) {
      GpBrush* white = nullptr;
      GdipSetSmoothingMode(cg, Gdiplus::SmoothingModeAntiAlias);
      GdipTranslateWorldTransform(cg, -float(l.origin.x) - 0.5f, -float(l.origin.y) - 0.5f, Gdiplus::MatrixOrderPrepend);
      if (GdipCreateSolidFill(0xFFFFFFFF, &white) == Gdiplus::Ok) {
        coverage.check(GdipFillPath(cg, white, l.clip_path->native()));
        GdipDeleteBrush(white);
      }
      GdipDeleteGraphics(cg);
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
  check(GdipDrawImageRectRectI(target(), l.bitmap->get(), l.origin.x, l.origin.y, INT(w), INT(h), 0, 0, INT(w), INT(h),
                               Gdiplus::UnitPixel, faded.get(), nullptr, nullptr));
  apply_render_settings();
}

}  // namespace gdi
