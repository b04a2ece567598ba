// The imaging component's decoders over files built here: BMP layouts (palette, 16-bit bit
// fields, bottom-up and top-down, 32-bit with an alpha mask), icons with their transparency
// mask, CopyPixels areas and arguments, the format converter, and refused input.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <wincodec.h>

#include "winapi/cursors/cursor_fixtures.h"

namespace {

using byte_vector = std::vector<uint8_t>;

using cursor_fixtures::put16;
using cursor_fixtures::put32;

// A 40-byte info header, then masks (for bit fields) and palette entries.
byte_vector info_header(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                        const std::vector<uint32_t>& after = {}) {
  byte_vector b;
  put32(b, 40);
  put32(b, uint32_t(width));
  put32(b, uint32_t(height));
  put16(b, 1);
  put16(b, bits);
  put32(b, compression);
  for (int i = 0; i < 5; ++i) put32(b, 0);
  for (uint32_t v : after) put32(b, v);
  return b;
}

byte_vector bmp_file(const byte_vector& dib_header, const byte_vector& rows) {
  byte_vector b = {'B', 'M'};
  put32(b, uint32_t(14 + dib_header.size() + rows.size()));
  put32(b, 0);
  put32(b, uint32_t(14 + dib_header.size()));
  b.insert(b.end(), dib_header.begin(), dib_header.end());
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

// A JPEG that ends after its frame and scan headers: the size is all a decoder learns.
byte_vector jpeg_header(uint16_t width, uint16_t height) {
  return {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width),
          1, 1, 0x11, 0, 0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0};
}

// An uncompressed 8-bit grey TIFF in one strip, declaring that size, with the given rows.
byte_vector tiff_file(uint32_t width, uint32_t height, const byte_vector& rows) {
  byte_vector b = {'I', 'I', 42, 0};
  put32(b, 8);
  const uint32_t entries[][3] = {{256, 4, width}, {257, 4, height}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
                                 {273, 4, 8 + 2 + 8 * 12 + 4}, {278, 4, height}, {279, 4, uint32_t(rows.size())}};
  put16(b, 8);
  for (const auto& e : entries) {
    put16(b, e[0]);
    put16(b, e[1]);
    put32(b, 1);
    put32(b, e[2]);
  }
  put32(b, 0);
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

struct imaging {
  IWICImagingFactory* factory = nullptr;
  imaging() {
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                     reinterpret_cast<void**>(&factory));
  }
  ~imaging() { factory->Release(); }

  // Decodes frame 0 to 32-bit premultiplied BGRA words; the HRESULT of the first failing step.
  HRESULT decode(byte_vector& bytes, std::vector<uint32_t>& out, UINT& width, UINT& height,
                 WICPixelFormatGUID* native = nullptr) {
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    HRESULT hr = factory->CreateStream(&stream);
    if (SUCCEEDED(hr)) hr = stream->InitializeFromMemory(bytes.data(), DWORD(bytes.size()));
    if (SUCCEEDED(hr)) hr = factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder);
    if (SUCCEEDED(hr)) hr = decoder->GetFrame(0, &frame);
    if (SUCCEEDED(hr) && native) hr = frame->GetPixelFormat(native);
    if (SUCCEEDED(hr)) hr = factory->CreateFormatConverter(&converter);
    if (SUCCEEDED(hr))
      hr = converter->Initialize(frame, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                 WICBitmapPaletteTypeCustom);
    if (SUCCEEDED(hr)) hr = converter->GetSize(&width, &height);
    if (SUCCEEDED(hr)) {
      out.assign(size_t(width) * height, 0);
      hr = converter->CopyPixels(nullptr, width * 4, UINT(out.size() * 4), reinterpret_cast<BYTE*>(out.data()));
    }
    for (IUnknown* object : {static_cast<IUnknown*>(converter), static_cast<IUnknown*>(frame),
                             static_cast<IUnknown*>(decoder), static_cast<IUnknown*>(stream)})
      if (object) object->Release();
    return hr;
  }
};

struct decode_case {
  const char* name;
  byte_vector file;
  UINT width, height;
  std::vector<uint32_t> pixels;  // premultiplied 0xAARRGGBB, rows top first
};

TEST(WicDecoders, bmp_and_ico_layouts) {
  // 2 x 2, 24-bit, bottom-up: the bottom row (blue, green) comes first.
  byte_vector rows24 = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  // 3 x 1, 1-bit palette (black, white): bits 101 then padding.
  byte_vector rows1 = {0xA0, 0, 0, 0};
  // 2 x 1, 16-bit 5-6-5 bit fields: full red, full green.
  byte_vector rows565 = {0x00, 0xF8, 0xE0, 0x07};
  // 2 x 1, 32-bit with an alpha mask: straight blue at alpha 0x80, opaque white.
  byte_vector rows32 = {255, 0, 0, 0x80, 255, 255, 255, 255};
  // An icon: 2 x 2 at 24 bits; its mask hides the top-left pixel.
  byte_vector icon_dib = info_header(2, 4, 24, 0);
  byte_vector icon_rows = {0, 255, 0, 255, 0, 0, 0, 0, 9, 9, 9, 0, 0, 255, 0, 0};
  byte_vector icon_mask = {0, 0, 0, 0, 0x80, 0, 0, 0};
  icon_dib.insert(icon_dib.end(), icon_rows.begin(), icon_rows.end());
  icon_dib.insert(icon_dib.end(), icon_mask.begin(), icon_mask.end());
  byte_vector icon = {0, 0, 1, 0, 1, 0, 2, 2, 0, 0, 1, 0, 24, 0};
  put32(icon, uint32_t(icon_dib.size()));
  put32(icon, 22);
  icon.insert(icon.end(), icon_dib.begin(), icon_dib.end());

  decode_case cases[] = {
      {"24-bit bottom-up", bmp_file(info_header(2, 2, 24, 0), rows24), 2, 2,
       {0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00}},
      {"24-bit top-down", bmp_file(info_header(2, -2, 24, 0), rows24), 2, 2,
       {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF}},
      {"1-bit palette", bmp_file(info_header(3, 1, 1, 0, {0, 0xFFFFFF}), rows1), 3, 1,
       {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
      {"16-bit bit fields", bmp_file(info_header(2, 1, 16, 3, {0xF800, 0x07E0, 0x001F}), rows565), 2, 1,
       {0xFFFF0000, 0xFF00FF00}},
      {"32-bit alpha mask", bmp_file(info_header(2, 1, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}), rows32), 2, 1,
       {0x80000080, 0xFFFFFFFF}},
      {"icon with mask", icon, 2, 2, {0x00000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}},
      {"8-bit grey TIFF", tiff_file(2, 1, {0, 255}), 2, 1, {0xFF000000, 0xFFFFFFFF}},
  };
  imaging wic;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> pixels;
    UINT width = 0, height = 0;
    ASSERT_EQ(wic.decode(c.file, pixels, width, height), S_OK);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(pixels, c.pixels);
  }
}

TEST(WicDecoders, refused_input) {
  byte_vector rows24 = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  byte_vector good = bmp_file(info_header(2, 2, 24, 0), rows24);
  byte_vector short_rows(good.begin(), good.end() - 5);
  byte_vector rle = bmp_file(info_header(2, 2, 8, 1), rows24);
  // A JPEG header (frame of 65000 x 65000, one component, then the scan header) without data.
  byte_vector huge = jpeg_header(65000, 65000);
  byte_vector text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
  // A 12-byte core header (width, height, planes, bits) with 0 bits per pixel.
  byte_vector core_header = {12, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0};
  byte_vector no_bits = bmp_file(core_header, rows24);
  byte_vector jpeg_start = {0xFF, 0xD8, 0xFF, 0xE0, 0, 2};
  // A 42-byte header asking for bit-field masks, with the file ending before the masks.
  byte_vector short_masks = {66, 77, 174, 0, 0, 3, 0, 0, 0, 48, 1, 0, 0, 143, 42, 0, 0, 0, 249, 0, 0, 0, 5, 0, 0, 1, 0, 97, 16, 0, 6, 0, 0,
                               0, 5, 0, 0, 1, 0, 97, 16, 0, 0, 1, 0, 0, 62, 102, 102, 255, 0, 0, 255, 255, 96,
                               19, 32, 0, 42, 192, 102, 0};
  const std::pair<const char*, std::pair<byte_vector, HRESULT>> cases[] = {
      {"rows cut short", {short_rows, WINCODEC_ERR_BADHEADER}},
      {"compressed rows", {rle, WINCODEC_ERR_BADHEADER}},
      {"pixels beyond a 32-bit buffer", {huge, WINCODEC_ERR_VALUEOVERFLOW}},
      // Sizes a header declares are bounded before decoding: a side past 16,384, and 2^26 pixels.
      {"JPEG one pixel too wide", {jpeg_header(16385, 1), WINCODEC_ERR_VALUEOVERFLOW}},
      {"JPEG of 16,384 square", {jpeg_header(16384, 16384), WINCODEC_ERR_VALUEOVERFLOW}},
      {"TIFF one pixel too high", {tiff_file(1, 16385, {0}), WINCODEC_ERR_VALUEOVERFLOW}},
      {"TIFF asking for 512 MiB", {tiff_file(16384, 8192, {0}), WINCODEC_ERR_VALUEOVERFLOW}},
      {"unknown content", {text, WINCODEC_ERR_COMPONENTNOTFOUND}},
      {"no bits per pixel", {no_bits, WINCODEC_ERR_BADHEADER}},
      {"a JPEG that ends in its header", {jpeg_start, WINCODEC_ERR_BADHEADER}},
      {"masks past the end of the file", {short_masks, WINCODEC_ERR_BADHEADER}},
  };
  imaging wic;
  for (auto [name, c] : cases) {
    SCOPED_TRACE(name);
    std::vector<uint32_t> pixels;
    UINT width = 0, height = 0;
    EXPECT_EQ(wic.decode(c.first, pixels, width, height), c.second);
  }
}

TEST(WicDecoders, copy_areas_and_arguments) {
  byte_vector rows24 = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  byte_vector file = bmp_file(info_header(2, 2, 24, 0), rows24);
  imaging wic;
  IWICStream* stream = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  ASSERT_EQ(wic.factory->CreateStream(&stream), S_OK);
  ASSERT_EQ(stream->InitializeFromMemory(file.data(), DWORD(file.size())), S_OK);
  EXPECT_EQ(stream->InitializeFromMemory(file.data(), DWORD(file.size())), WINCODEC_ERR_WRONGSTATE);
  ASSERT_EQ(wic.factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder), S_OK);
  IWICBitmapFrameDecode* missing = reinterpret_cast<IWICBitmapFrameDecode*>(1);
  EXPECT_EQ(decoder->GetFrame(1, &missing), WINCODEC_ERR_FRAMEMISSING);
  EXPECT_EQ(missing, nullptr);
  ASSERT_EQ(decoder->GetFrame(0, &frame), S_OK);
  WICPixelFormatGUID format;
  ASSERT_EQ(frame->GetPixelFormat(&format), S_OK);
  EXPECT_TRUE(IsEqualGUID(format, GUID_WICPixelFormat32bppBGR));

  uint32_t one = 0;
  WICRect bottom_right = {1, 1, 1, 1};
  ASSERT_EQ(frame->CopyPixels(&bottom_right, 4, 4, reinterpret_cast<BYTE*>(&one)), S_OK);
  EXPECT_EQ(one, 0xFF00FF00u);
  uint32_t buffer[4];
  WICRect outside = {1, 1, 2, 1};
  EXPECT_EQ(frame->CopyPixels(&outside, 8, 16, reinterpret_cast<BYTE*>(buffer)), E_INVALIDARG);
  EXPECT_EQ(frame->CopyPixels(nullptr, 4, 16, reinterpret_cast<BYTE*>(buffer)), E_INVALIDARG);   // stride too small
  EXPECT_EQ(frame->CopyPixels(nullptr, 8, 15, reinterpret_cast<BYTE*>(buffer)), E_INVALIDARG);  // buffer too small
  EXPECT_EQ(frame->CopyPixels(nullptr, 8, 16, nullptr), E_POINTER);

  IWICFormatConverter* converter = nullptr;
  ASSERT_EQ(wic.factory->CreateFormatConverter(&converter), S_OK);
  UINT width;
  EXPECT_EQ(converter->GetSize(&width, &width), WINCODEC_ERR_NOTINITIALIZED);
  GUID unsupported = GUID_WICPixelFormat32bppBGR;
  unsupported.Data1 ^= 1;
  EXPECT_EQ(converter->Initialize(frame, unsupported, WICBitmapDitherTypeNone, nullptr, 0, WICBitmapPaletteTypeCustom),
            WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT);
  converter->Release();
  frame->Release();
  decoder->Release();
  stream->Release();
}

}  // namespace
