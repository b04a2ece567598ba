// Render targets over a GDI device context: BindDC takes the 32-bit bitmap selected into a
// memory device context and the rectangle of it to draw on. A top-down DIB wholly covering
// the rectangle is drawn into directly; otherwise drawing goes to a buffer that BeginDraw
// fills from the bitmap and EndDraw copies back. With alpha ignored, EndDraw makes the
// drawn pixels opaque.
#include <cstring>

#include "d2d/objects/device.h"
#include "d2d/targets/dc_target.h"
#include "d2d/targets/render_target.h"
#include "gdi/gdi_objects.h"

namespace winapi::d2d {
namespace {

// Lets cairo draw on the pixels of a GDI bitmap, in place or by way of a buffer. BindDC chooses
// the surface and records bitmap_, rect_ and buffered_ together; the hooks before and after
// drawing rely on those three matching the bound surface. Without a bound bitmap both hooks do
// nothing.
class dc_target final : public render_target<ID2D1DCRenderTarget, IID_ID2D1DCRenderTarget> {
 public:
  using render_target::render_target;

  HRESULT STDMETHODCALLTYPE BindDC(HDC dc, const RECT* rect) override {
    // Binding replaces the surface, which must not happen in the middle of drawing.
    if (canvas_.drawing()) return D2DERR_WRONG_STATE;
    auto memory = gdi::find_dc(dc);
    auto bitmap = memory ? gdi::find_bitmap(memory->selected) : nullptr;
    if (!rect || !bitmap || bitmap->bits_per_pixel != 32) return E_INVALIDARG;
    // Computed in 64 bits, since right minus left can overflow a 32-bit LONG when left is
    // negative.
    int64_t width = int64_t(rect->right) - rect->left, height = int64_t(rect->bottom) - rect->top;
    if (width < 0 || height < 0 || width > max_bitmap_size || height > max_bitmap_size) return E_INVALIDARG;
    // Drawing in place needs this, as cairo would otherwise write outside the bitmap's memory.
    bool inside = rect->left >= 0 && rect->top >= 0 && rect->right <= bitmap->width && rect->bottom <= bitmap->height;
    cairo_format_t format = canvas_.format().alphaMode == D2D1_ALPHA_MODE_IGNORE ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    cairo_surface_t* surface =
        inside && bitmap->top_down
            ? cairo_image_surface_create_for_data(bitmap->row(rect->top) + size_t(rect->left) * 4, format, int(width),
                                                  int(height), bitmap->stride)
            : cairo_image_surface_create(format, int(width), int(height));
    // cairo reports failure through an error surface rather than null, and that too is destroyed.
    // No member has changed yet, so an earlier binding survives.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      return E_OUTOFMEMORY;
    }
    bitmap_ = std::move(bitmap);
    rect_ = *rect;
    // Tests bitmap_, because the local pointer was emptied by the move.
    buffered_ = !(inside && bitmap_->top_down);
    canvas_.bind(surface);
    cairo_surface_destroy(surface);
    return S_OK;
  }
  void STDMETHODCALLTYPE GetTarget(ID2D1Image** image) const override {
    if (image) *image = nullptr;
  }

 private:
  // Calls f(bitmap row, buffer row, bytes) for each row the rectangle shares with the bitmap.
  template <class F>
  void for_each_shared_row(F f) {
    cairo_surface_t* s = canvas_.surface();
    // Pending cairo drawing must reach memory before the rows are touched directly; the mark_dirty
    // at the end tells cairo that they may have changed.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // For a rectangle from -10 to 50 over a bitmap 40 wide, left is 0 and right 40: each row
    // shares 160 bytes, starting at byte 0 in the bitmap and byte 40 in the buffer.
    int64_t left = std::max<int64_t>(rect_.left, 0), right = std::min<int64_t>(rect_.right, bitmap_->width);
    int64_t top = std::max<int64_t>(rect_.top, 0), bottom = std::min<int64_t>(rect_.bottom, bitmap_->height);
    // Checking left < right also keeps a rectangle wholly beside the bitmap from turning a
    // negative width into a huge size_t.
    for (int64_t y = top; y < bottom && left < right; ++y)
      f(bitmap_->row(int(y)) + left * 4, data + (y - rect_.top) * stride + (left - rect_.left) * 4,
        size_t(right - left) * 4);
    cairo_surface_mark_dirty(s);
  }

  void before_drawing() override {
    if (!bitmap_ || !buffered_) return;
    cairo_surface_t* s = canvas_.surface();
    // Clears what the last drawing left in parts of the buffer that lie outside the bitmap, which
    // the copy below does not reach.
    std::memset(cairo_image_surface_get_data(s), 0,
                size_t(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s));
    for_each_shared_row([](uint8_t* bitmap_row, uint8_t* buffer_row, size_t bytes) {
      std::memcpy(buffer_row, bitmap_row, bytes);
    });
  }
  // Runs the copy whatever `drawn` says and passes that result on unchanged.
  HRESULT after_drawing(HRESULT drawn) override {
    if (!bitmap_) return drawn;
    bool opaque = canvas_.format().alphaMode == D2D1_ALPHA_MODE_IGNORE;
    if (buffered_ || opaque) {
      for_each_shared_row([&](uint8_t* bitmap_row, uint8_t* buffer_row, size_t bytes) {
        // Skipped when drawing in place, where both pointers name the same memory.
        if (buffered_) std::memcpy(bitmap_row, buffer_row, bytes);
        // Sets bytes 3, 7, 11 and so on, the alpha of each four-byte pixel, across the whole
        // shared rectangle.
        if (opaque)
          for (size_t i = 3; i < bytes; i += 4) bitmap_row[i] = 0xFF;
      });
    }
    return drawn;
  }

  // Shared ownership keeps the pixels alive under the cairo surface even if the device context
  // later selects another bitmap.
  std::shared_ptr<gdi::bitmap_object> bitmap_;
  RECT rect_{};
  bool buffered_ = false;
};

}  // namespace

HRESULT create_dc_target(ID2D1Factory* factory, const D2D1_RENDER_TARGET_PROPERTIES* properties,
                         ID2D1DCRenderTarget** target) {
  if (!target) return E_INVALIDARG;
  *target = nullptr;
  if (!properties) return E_INVALIDARG;
  target_setup setup;
  HRESULT hr = resolve_target_properties(*properties, {DXGI_FORMAT_UNKNOWN, D2D1_ALPHA_MODE_PREMULTIPLIED}, setup);
  if (FAILED(hr)) return hr;
  // Each target gets a device of its own, so resources made on another target's device do not
  // match it. adopt takes over the reference that comes with new.
  auto device = com::ref<ID2D1Device>::adopt(new device_object(factory));
  auto* made = new dc_target(factory, device.get(), setup.format, setup.dpi_x, setup.dpi_y, setup.hardware);
  made->allow_gdi((properties->usage & D2D1_RENDER_TARGET_USAGE_GDI_COMPATIBLE) != 0);
  *target = made;
  return S_OK;
}

}  // namespace winapi::d2d
