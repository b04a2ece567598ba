// The format converter between the 32-bit BGR layouts the decoders produce: straight alpha,
// premultiplied alpha, and no alpha (alpha bytes 255). It converts rows in place after the
// source has copied them.
#include "wic/format_converter.h"

#include <algorithm>

#include "com/object.h"
#include "wic/pixel_rect.h"

namespace wic {

namespace {

// Changes the alpha layout of another bitmap source's pixels as they are copied. Initialize maps
// both formats to a layout value and keeps a reference to the source; until it succeeds, the other
// methods answer WINCODEC_ERR_NOTINITIALIZED. CopyPixels lets the source fill the caller's buffer
// and then rewrites each pixel there through convert_pixel, so no second buffer is needed.
enum class layout { none, straight, premultiplied };

bool layout_of(REFWICPixelFormatGUID format, layout& out) {
  if (IsEqualGUID(format, GUID_WICPixelFormat32bppBGR)) out = layout::none;
  else if (IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA)) out = layout::straight;
  else if (IsEqualGUID(format, GUID_WICPixelFormat32bppPBGRA)) out = layout::premultiplied;
  else return false;
  return true;
}

void convert_pixel(uint8_t* p, layout from, layout to) {
  // With no alpha on either side the colours stay as they are. Dropping premultiplied alpha thus
  // leaves the darkened colours, as if drawn over black.
  if (from == layout::none || to == layout::none) {
    p[3] = 255;
    return;
  }
  uint32_t a = p[3];
  // At alpha 255 straight and premultiplied colours are equal.
  if (a == 255 || from == to) return;
  // With alpha 128, straight 200 becomes 200 * 128 / 255 = 100, and back 100 * 256 / 128 = 200.
  // The clamp catches colours larger than their alpha, and alpha 0 gives 0 instead of a division
  // by zero.
  for (int c = 0; c < 3; ++c)
    p[c] = from == layout::straight ? uint8_t(p[c] * a / 255) : a ? uint8_t(std::min<uint32_t>(255, p[c] * 256 / a)) : 0;
}

class format_converter final
    : public com::object<IWICFormatConverter, IID_IWICBitmapSource, IID_IWICFormatConverter> {
 public:
  ~format_converter() override {
    if (source_) source_->Release();
  }

  HRESULT STDMETHODCALLTYPE Initialize(IWICBitmapSource* source, REFWICPixelFormatGUID format, WICBitmapDitherType,
                                       IWICPalette*, double, WICBitmapPaletteType) override {
    if (!source) return E_INVALIDARG;
    if (source_) return WINCODEC_ERR_WRONGSTATE;
    WICPixelFormatGUID source_format;
    HRESULT result = source->GetPixelFormat(&source_format);
    if (FAILED(result)) return result;
    // A refusal here may already have changed from_, which is harmless: source_ is still null, so
    // Initialize can be called again and sets both layouts anew.
    if (!layout_of(source_format, from_) || !layout_of(format, to_)) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    target_ = format;
    // A non-null source_ marks the converter as initialised, so it is set only after every check
    // has passed.
    source_ = source;
    source_->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetSize(UINT* width, UINT* height) override {
    return source_ ? source_->GetSize(width, height) : WINCODEC_ERR_NOTINITIALIZED;
  }
  HRESULT STDMETHODCALLTYPE GetPixelFormat(WICPixelFormatGUID* format) override {
    if (!source_) return WINCODEC_ERR_NOTINITIALIZED;
    if (!format) return E_INVALIDARG;
    *format = target_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT stride, UINT size, BYTE* buffer) override {
    if (!source_) return WINCODEC_ERR_NOTINITIALIZED;
    UINT width, height;
    source_->GetSize(&width, &height);
    WICRect area;
    // Resolves a null rect to the whole image, because the loop below needs the real extent of
    // what the source wrote.
    HRESULT result = resolve_copy(rect, width, height, stride, size, buffer, area);
    if (SUCCEEDED(result)) result = source_->CopyPixels(&area, stride, size, buffer);
    // Equal layouts need no second pass over the pixels.
    if (FAILED(result) || from_ == to_) return result;
    for (INT y = 0; y < area.Height; ++y) {
      BYTE* row = buffer + size_t(y) * stride;
      for (INT x = 0; x < area.Width; ++x) convert_pixel(row + size_t(x) * 4, from_, to_);
    }
    return S_OK;
  }

 private:
  IWICBitmapSource* source_ = nullptr;
  WICPixelFormatGUID target_{};
  layout from_ = layout::none;
  layout to_ = layout::none;
};

}  // namespace

IWICFormatConverter* create_format_converter() { return new format_converter; }

}  // namespace wic
