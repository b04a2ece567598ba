// Picture files are told by their first bytes, then read whole (up to the decoders' own limit)
// and decoded by the layer's readers: PNG by libpng, the rest by the imaging component.
// Shrinking averages the covered source area of every target pixel, in premultiplied colour, so
// that edges do not darken.
#include "shell/item_pictures.h"

#include <algorithm>
#include <vector>

#include "cursors/png_pixels.h"
#include "shell/file_icons.h"
#include "wic/bitmap_decoder.h"
#include "wic/format_converter.h"
#include "wic/frame_reader.h"
#include "wic/memory_stream.h"
#include "wincodec.h"
#include "windows.h"
#include "winerror.h"

namespace winapi {
namespace {

// S_FALSE, with nothing read past the first bytes, for a file that no reader takes: a large
// document or video gets its kind's icon without being read whole.
HRESULT read_file(const std::u16string& path, std::vector<uint8_t>& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
  DWORD high = 0, low = GetFileSize(file, &high);
  uint64_t length = uint64_t(high) << 32 | low;
  HRESULT result = S_OK;
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) result = HRESULT_FROM_WIN32(GetLastError());
  else if (length > wic::max_decoder_allocation) result = S_FALSE;
  uint8_t head[8];
  DWORD read = 0;
  if (result == S_OK) {
    if (!ReadFile(file, head, DWORD(std::min<uint64_t>(length, sizeof head)), &read, nullptr)) result = HRESULT_FROM_WIN32(GetLastError());
    else if (!is_png(head, read) && !wic::has_decoder_for(head, read)) result = S_FALSE;
  }
  if (result == S_OK) {
    bytes.assign(head, head + read);
    bytes.resize(size_t(length));
    DWORD rest = 0;
    if (!ReadFile(file, bytes.data() + read, DWORD(bytes.size() - read), &rest, nullptr)) result = HRESULT_FROM_WIN32(GetLastError());
    bytes.resize(read + rest);
  }
  CloseHandle(file);
  return result;
}

// Straight BGRA from the imaging component, with its verdict on the bytes.
HRESULT decode_other(const std::vector<uint8_t>& bytes, icon_image& out) {
  IWICStream* stream = wic::create_memory_stream();
  HRESULT result = stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), DWORD(bytes.size()));
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* converter = nullptr;
  UINT width = 0, height = 0;
  if (SUCCEEDED(result)) result = wic::create_bitmap_decoder(stream, &decoder);
  if (SUCCEEDED(result)) result = decoder->GetFrame(0, &frame);
  if (SUCCEEDED(result)) result = frame->GetSize(&width, &height);
  if (SUCCEEDED(result)) {
    converter = wic::create_format_converter();
    result = converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                   WICBitmapPaletteTypeCustom);
  }
  if (SUCCEEDED(result)) {
    out.pixels.assign(size_t(width) * height, 0);
    result = converter->CopyPixels(nullptr, width * 4, UINT(out.pixels.size() * 4), reinterpret_cast<BYTE*>(out.pixels.data()));
    out.width = int(width);
    out.height = int(height);
  }
  for (IUnknown* object : {static_cast<IUnknown*>(converter), static_cast<IUnknown*>(frame),
                           static_cast<IUnknown*>(decoder), static_cast<IUnknown*>(stream)})
    if (object) object->Release();
  if (result == WINCODEC_ERR_COMPONENTNOTFOUND) return S_FALSE;
  return result;
}

void premultiply(icon_image& p) {
  for (uint32_t& c : p.pixels) {
    uint32_t a = c >> 24;
    auto scale = [a](uint32_t v) { return (v * a + 127) / 255; };
    c = a << 24 | scale(c >> 16 & 0xFF) << 16 | scale(c >> 8 & 0xFF) << 8 | scale(c & 0xFF);
  }
}

// Each target pixel averages the source rectangle it covers, weighting partly covered pixels.
icon_image shrink(const icon_image& p, int width, int height) {
  icon_image out;
  out.width = width;
  out.height = height;
  out.pixels.resize(size_t(width) * height);
  double sx = double(p.width) / width, sy = double(p.height) / height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double sum[4] = {}, weight = 0, x0 = x * sx, x1 = x0 + sx, y0 = y * sy, y1 = y0 + sy;
      for (int j = int(y0); j < std::min(p.height, int(y1 + 0.999999)); ++j) {
        double wy = std::min(y1, j + 1.0) - std::max(y0, double(j));
        for (int i = int(x0); i < std::min(p.width, int(x1 + 0.999999)); ++i) {
          double w = wy * (std::min(x1, i + 1.0) - std::max(x0, double(i)));
          uint32_t c = p.pixels[size_t(j) * p.width + i];
          for (int k = 0; k < 4; ++k) sum[k] += w * double(c >> (8 * k) & 0xFF);
          weight += w;
        }
      }
      uint32_t c = 0;
      for (int k = 0; k < 4; ++k) c |= uint32_t(std::clamp(sum[k] / weight + 0.5, 0.0, 255.0)) << (8 * k);
      out.pixels[size_t(y) * width + x] = c;
    }
  return out;
}

// Shrunk to fit the square, proportions kept; a picture that fits stays as it is.
void fit(icon_image& picture, int size) {
  int w = picture.width, h = picture.height;
  if (w <= size && h <= size) return;
  int64_t longer = std::max(w, h);
  int fitted_w = int(std::max<int64_t>(1, (int64_t(w) * size + longer / 2) / longer));
  int fitted_h = int(std::max<int64_t>(1, (int64_t(h) * size + longer / 2) / longer));
  picture = shrink(picture, fitted_w, fitted_h);
}

}  // namespace

HRESULT read_fitted_picture(const std::u16string& path, int size, icon_image& out) {
  std::vector<uint8_t> bytes;
  HRESULT result = read_file(path, bytes);
  if (result != S_OK) return result;
  icon_image picture;
  if (is_png(bytes.data(), bytes.size())) {
    if (!decode_png_picture(bytes.data(), bytes.size(), wic::max_frame_side, wic::max_frame_pixels, picture))
      return WINCODEC_ERR_BADIMAGE;
  } else if ((result = decode_other(bytes, picture)) != S_OK) {
    return result;
  }
  premultiply(picture);
  fit(picture, size);
  out = std::move(picture);
  return S_OK;
}

void item_icon(const std::u16string& path, DWORD attributes, int size, icon_image& out) {
  out = *file_icon_picture(file_icon_index(path, attributes), size);
  premultiply(out);
  fit(out, size);
}

}  // namespace winapi
