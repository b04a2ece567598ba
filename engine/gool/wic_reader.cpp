// Formats without a reader of their own (JPEG, BMP, ICO, TIFF ...) through the system imaging
// component: its first frame, converted to 32-bit premultiplied BGRA. The size is checked
// before any pixel is decoded or allocated.
#include <wincodec.h>

#include "gool/application.h"
#include "gool/bitmap.h"
#include "gool/image_reader.h"
#include "tool/os/com_asset.h"

namespace gool {

namespace {

bool starts_with(tool::bytes data, const char* signature, size_t length) {
  return data.starts_with(tool::bytes(reinterpret_cast<const uint8_t*>(signature), length));
}

constexpr char icon_signature[] = "\0\0\1\0";

}  // namespace

bool wic_reader::recognizes(tool::bytes data) {
  return starts_with(data, "\xFF\xD8\xFF", 3) || starts_with(data, "II*\0", 4) || starts_with(data, "MM\0*", 4) ||
         starts_with(data, "BM", 2) || starts_with(data, icon_signature, sizeof icon_signature - 1);
}

tool::handle<image> wic_reader::read() {
  if (!recognizes(input())) return nullptr;
  // One factory serves the process: the application's.
  application* app = application::current();
  auto* factory = app ? static_cast<IWICImagingFactory*>(app->get_wic_factory()) : nullptr;
  if (!factory || left > UINT32_MAX) return nullptr;
  com::asset<IWICStream> stream;
  com::asset<IWICBitmapDecoder> decoder;
  com::asset<IWICBitmapFrameDecode> frame;
  com::asset<IWICFormatConverter> converter;
  if (FAILED(factory->CreateStream(stream.target())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(cursor), DWORD(left))) ||
      FAILED(factory->CreateDecoderFromStream(stream.ptr(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.target())) ||
      FAILED(decoder->GetFrame(0, frame.target())) || FAILED(factory->CreateFormatConverter(converter.target())) ||
      FAILED(converter->Initialize(frame.ptr(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)))
    return nullptr;
  UINT width = 0, height = 0;
  decoded_share share;
  if (FAILED(converter->GetSize(&width, &height)) || width > UINT(application::max_bitmap_side) ||
      height > UINT(application::max_bitmap_side) || !share.add(width, height))
    return nullptr;
  tool::handle<bitmap> bmp = new bitmap(size{int(width), int(height)}, true, true);
  tool::tslice<argb> px = bmp->pixels_for_write();
  if (px.length != size_t(width) * height) return nullptr;
  UINT stride = width * 4;
  if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, reinterpret_cast<BYTE*>(px.start))))
    return nullptr;
  // An icon file stays an icon image: windows take it at its own size.
  if (starts_with(input(), icon_signature, sizeof icon_signature - 1)) bmp->format = format_icon;
  bmp->decoded = std::move(share);
  return bmp.ptr();
}

}  // namespace gool
