// Formats without a reader of their own (JPEG, BMP, ICO, TIFF ...) through the system imaging
// component: its first frame, converted to 32-bit premultiplied BGRA. The size is checked
// before any pixel is decoded or allocated.
#include <wincodec.h>

#include "gool/bitmap.h"
#include "gool/image_reader.h"

namespace gool {

namespace {

constexpr UINT max_side = 24000;

// Holds one reference to a COM object and releases it.
template <class T>
class com_ref {
public:
  com_ref() = default;
  com_ref(const com_ref&) = delete;
  com_ref& operator=(const com_ref&) = delete;
  ~com_ref() {
    if (p_) p_->Release();
  }
  T** out() { return &p_; }
  T* operator->() const { return p_; }
  T* get() const { return p_; }

private:
  T* p_ = nullptr;
};

// The process's imaging factory, made on first use and kept; it stands in for the
// application's until a back end supplies one.
IWICImagingFactory* imaging_factory() {
  static IWICImagingFactory* factory = [] {
    IWICImagingFactory* made = nullptr;
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                     reinterpret_cast<void**>(&made));
    return made;
  }();
  return factory;
}

}  // namespace

tool::handle<image> wic_reader::read() {
  IWICImagingFactory* factory = imaging_factory();
  if (!factory || left > UINT32_MAX) return nullptr;
  com_ref<IWICStream> stream;
  com_ref<IWICBitmapDecoder> decoder;
  com_ref<IWICBitmapFrameDecode> frame;
  com_ref<IWICFormatConverter> converter;
  if (FAILED(factory->CreateStream(stream.out())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(cursor), DWORD(left))) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.out())) ||
      FAILED(decoder->GetFrame(0, frame.out())) || FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)))
    return nullptr;
  UINT width = 0, height = 0;
  if (FAILED(converter->GetSize(&width, &height)) || width > max_side || height > max_side ||
      !image_size_allowed(width, height))
    return nullptr;
  tool::handle<bitmap> bmp = new bitmap(size{int(width), int(height)}, true, true);
  tool::tslice<argb> px = bmp->pixels_for_write();
  if (px.length != size_t(width) * height) return nullptr;
  UINT stride = width * 4;
  if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, reinterpret_cast<BYTE*>(px.start))))
    return nullptr;
  return bmp.ptr();
}

}  // namespace gool
