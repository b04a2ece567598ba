// Fuzzes the imaging component's decoders (JPEG, TIFF, BMP, ICO) through its COM interfaces:
// a frame that opens must copy its pixels (or fail cleanly) at the size it reports.
#include <cstdint>
#include <vector>

#include <wincodec.h>

namespace {

// 1u << 22 is 4,194,304, so a 2048 x 2048 image just fits and the 32-bit pixel buffer stays within
// 16 MiB, even when a tiny file claims enormous dimensions.
constexpr uint64_t max_pixels = 1u << 22;

// Accepts null because the chain below may stop at any step, leaving the later pointers unset.
template <class T>
void release(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static IWICImagingFactory* factory = [] {
    IWICImagingFactory* f = nullptr;
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                     reinterpret_cast<void**>(&f));
    return f;
  }();
  // The stream reads this memory in place, so the vector has to outlive the stream and the decoder
  // that uses it.
  std::vector<uint8_t> bytes(data, data + size);
  IWICStream* stream = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* converter = nullptr;
  UINT width = 0, height = 0;
  // Each step needs the object made by the one before, and && stops at the first failure. The size
  // test multiplies in 64 bits because 65536 x 65536 would wrap to 0 in 32 bits and pass.
  if (SUCCEEDED(factory->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromMemory(bytes.data(), DWORD(bytes.size()))) &&
      SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
      SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
      SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                      WICBitmapPaletteTypeCustom)) &&
      SUCCEEDED(converter->GetSize(&width, &height)) && uint64_t(width) * height <= max_pixels) {
    std::vector<uint32_t> pixels(size_t(width) * height);
    converter->CopyPixels(nullptr, width * 4, UINT(pixels.size() * 4), reinterpret_cast<BYTE*>(pixels.data()));
    // The bottom right quarter, with the odd pixel included: a width of 5 gives x = 2 and width 3,
    // ending exactly at the edge. This copy asks the frame itself, so it runs in the frame's own
    // pixel format, without the converter.
    WICRect corner = {INT(width / 2), INT(height / 2), INT(width - width / 2), INT(height - height / 2)};
    frame->CopyPixels(&corner, width * 4, UINT(pixels.size() * 4), reinterpret_cast<BYTE*>(pixels.data()));
  }
  release(converter);
  release(frame);
  release(decoder);
  release(stream);
  return 0;
}
