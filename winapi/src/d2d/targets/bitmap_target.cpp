// Compatible render targets: they draw into a bitmap of their own on the device of the
// target that made them, at its resolution unless both sizes say otherwise.
#include <cmath>

#include "d2d/targets/render_target.h"

namespace winapi::d2d {
namespace {

// Draws into a bitmap that the target owns jointly with whoever asks for it.
// create_compatible_target settles pixel size and resolution first, then the format, then creates
// the bitmap, and only then the target, so a failure along the way leaves the output null.
class bitmap_target final : public render_target<ID2D1BitmapRenderTarget, IID_ID2D1BitmapRenderTarget> {
 public:
  bitmap_target(ID2D1Factory* factory, ID2D1Device* device, ID2D1Bitmap* bitmap, D2D1_PIXEL_FORMAT format,
                float dpi_x, float dpi_y)
      : render_target(factory, device, format, dpi_x, dpi_y), bitmap_(bitmap) {
    // The cast needs a bitmap of this layer, which create_bitmap supplies.
    canvas_.bind(static_cast<bitmap_object*>(bitmap)->surface());
  }

  HRESULT STDMETHODCALLTYPE GetBitmap(ID2D1Bitmap** bitmap) override {
    if (!bitmap) return E_INVALIDARG;
    *bitmap = bitmap_.copy();
    return S_OK;
  }
  void STDMETHODCALLTYPE GetTarget(ID2D1Image** image) const override {
    if (image) *image = com::ref<ID2D1Image>(bitmap_.get()).copy();
  }

 private:
  com::ref<ID2D1Bitmap> bitmap_;
};

// Zero passes, while NaN, infinities and negative sizes do not.
bool usable_size(double v) { return std::isfinite(v) && v >= 0; }

}  // namespace

HRESULT create_compatible_target(canvas& parent, const D2D1_SIZE_F* size, const D2D1_SIZE_U* pixel_size,
                                 const D2D1_PIXEL_FORMAT* format, D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS options,
                                 ID2D1BitmapRenderTarget** target) {
  if (!target) return E_INVALIDARG;
  *target = nullptr;
  float dpi_x = parent.dpi_x, dpi_y = parent.dpi_y;
  // Stays in force when neither size is given.
  D2D1_SIZE_U pixels = parent.pixel_size();
  if (size && (!usable_size(size->width) || !usable_size(size->height))) return E_INVALIDARG;
  if (pixel_size) {
    pixels = *pixel_size;
    // Both sizes given: the resolution that makes them agree.
    if (size && size->width > 0 && size->height > 0) {
      // 200 pixels across a width of 100 units gives 200 * 96 / 100 = 192 dpi. The test for sizes
      // above zero avoids dividing by zero; otherwise the parent's resolution remains.
      dpi_x = float(pixels.width * 96.0 / size->width);
      dpi_y = float(pixels.height * 96.0 / size->height);
    }
  } else if (size) {
    // Rounds up so the bitmap covers the whole size: 33 units at 144 dpi are 49.5 pixels and
    // become 50.
    double width = std::ceil(size->width * dpi_x / 96.0), height = std::ceil(size->height * dpi_y / 96.0);
    // Compared as doubles before the cast, because converting a value too large for UINT32 is
    // undefined.
    if (width > max_bitmap_size || height > max_bitmap_size) return D2DERR_MAX_TEXTURE_SIZE_EXCEEDED;
    pixels = {UINT32(width), UINT32(height)};
  }
  if (pixels.width > max_bitmap_size || pixels.height > max_bitmap_size) return D2DERR_MAX_TEXTURE_SIZE_EXCEEDED;
  D2D1_PIXEL_FORMAT f = format ? *format : parent.format();
  // Fields left unknown are filled in one by one: the pixel format from the parent, the alpha mode
  // as premultiplied.
  if (f.format == DXGI_FORMAT_UNKNOWN) f.format = parent.format().format;
  if (f.alphaMode == D2D1_ALPHA_MODE_UNKNOWN) f.alphaMode = D2D1_ALPHA_MODE_PREMULTIPLIED;
  D2D1_BITMAP_PROPERTIES properties{f, dpi_x, dpi_y};
  D2D1_PIXEL_FORMAT resolved;
  float rx, ry;
  if (!resolve_bitmap_format(&properties, parent.format(), resolved, rx, ry)) return D2DERR_UNSUPPORTED_PIXEL_FORMAT;
  com::ref<ID2D1Bitmap> bitmap;
  HRESULT hr = create_bitmap(parent.factory(), parent.device(), pixels, nullptr, 0, resolved, rx, ry, bitmap.out());
  if (FAILED(hr)) return hr;
  // The target holds its own reference to the bitmap, so the local one can lapse on return.
  auto* made = new bitmap_target(parent.factory(), parent.device(), bitmap.get(), resolved, rx, ry);
  made->allow_gdi((options & D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_GDI_COMPATIBLE) != 0);
  *target = made;
  return S_OK;
}

}  // namespace winapi::d2d
