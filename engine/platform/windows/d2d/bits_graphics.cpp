// Drawing into a bitmap's pixels through a DC render target over a DIB section.
#include "platform/windows/d2d/bits_graphics.h"

#include <cstring>

#include "gool/application.h"
#include "platform/windows/d2d/application.h"

namespace d2d {

namespace {

D2D1_COLOR_F clear_color_of(gool::argb c) {
  return {float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float(c & 0xFF) / 255.0f,
          float(c >> 24) / 255.0f};
}

// The section of the thread's last finished surface, for its next surface of the same size:
// a new section comes with its memory zeroed, a tenth of drawing a 512-pixel icon, and the
// surface is cleared or filled from its bitmap anyway. Sections up to 1 Mpx are kept, one.
constexpr int64_t bits_graphics_spare_pixels = 1 << 20;
thread_local tool::handle<gool::dib32> bits_graphics_spare;

// A section of the size; reused says it holds an earlier surface's pixels.
tool::handle<gool::dib32> bits_graphics_section(int width, int height, bool& reused) {
  tool::handle<gool::dib32> spare = std::move(bits_graphics_spare);
  reused = spare && spare->width() == width && spare->height() == height;
  return reused ? spare : tool::handle<gool::dib32>(new gool::dib32(width, height));
}

}  // namespace

bitmap_bits_graphics::bitmap_bits_graphics(gool::bitmap* target, int width, int height)
    : graphics(true), bitmap_(target), dib_(bits_graphics_section(width, height, reused_)) {}

tool::handle<graphics> bitmap_bits_graphics::create(ID2D1Factory* factory, gool::bitmap* target,
                                                    gool::argb clear_color) {
  if (!factory || !target || target->width() <= 0 || target->height() <= 0) return nullptr;
  int w = target->width(), h = target->height();
  tool::handle<bitmap_bits_graphics> g(new bitmap_bits_graphics(target, w, h));
  if (!g->dib_->bits()) return nullptr;
  D2D1_RENDER_TARGET_PROPERTIES props{D2D1_RENDER_TARGET_TYPE_SOFTWARE,
                                      {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED},
                                      96.0f,
                                      96.0f,
                                      D2D1_RENDER_TARGET_USAGE_GDI_COMPATIBLE,
                                      D2D1_FEATURE_LEVEL_DEFAULT};
  com::asset<ID2D1DCRenderTarget> dc_target;
  if (FAILED(factory->CreateDCRenderTarget(&props, dc_target.target()))) return nullptr;
  bool keep = clear_color == gool::application::keep_bitmap_content;
  if (keep) {
    tool::slice<gool::argb> px = target->pixels();
    if (px.length == size_t(w) * size_t(h)) std::memcpy(g->dib_->bits(), px.start, px.length * sizeof(gool::argb));
    else if (g->reused_) std::memset(g->dib_->bits(), 0, size_t(g->dib_->stride()) * size_t(h));
  }
  RECT area{0, 0, w, h};
  HDC dc = g->dib_->dc();
  if (!dc || FAILED(dc_target->BindDC(dc, &area))) return nullptr;
  g->set_target(dc_target.ptr());
  dc_target->BeginDraw();
  if (!keep) {
    D2D1_COLOR_F c = clear_color_of(clear_color);
    dc_target->Clear(&c);
  }
  g->clip_box = {0, 0, w, h};
  g->clear_counter();
  return g;
}

void bitmap_bits_graphics::before_final_release() {
  if (target_) {
    unwind_all();
    target_->EndDraw();
    target_.release();
    if (dib_->bits())
      bitmap_->set_pixels({reinterpret_cast<const gool::argb*>(dib_->bits()), size_t(dib_->width()) * size_t(dib_->height())});
    if (dib_->bits() && int64_t(dib_->width()) * dib_->height() <= bits_graphics_spare_pixels) bits_graphics_spare = dib_;
  }
  graphics::before_final_release();
}

bitmap_bits_graphics::~bitmap_bits_graphics() = default;

}  // namespace d2d
