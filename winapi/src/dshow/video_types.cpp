// Picture formats and their DirectShow subtypes. RGB24 samples hold red, green and blue bytes in
// that order, as the engine's converter reads them: FFmpeg's rgb24; bgr24 goes through RGB32.
#include "dshow/video_types.h"

#include <cstring>

#include "ole.h"

namespace winapi::dshow {
namespace {

// Packs four characters with the first in the lowest byte: 'I', '4', '2', '0' gives 0x30323449.
// The uint8_t casts keep a negative char from spreading its sign into the higher bytes.
constexpr DWORD subtype_code(char a, char b, char c, char d) {
  return DWORD(uint8_t(a)) | DWORD(uint8_t(b)) << 8 | DWORD(uint8_t(c)) << 16 | DWORD(uint8_t(d)) << 24;
}

// `bits` is the average per pixel, so 4:2:0 formats have 12, and `rgb` decides the sign of the
// height in the header.
struct subtype_row {
  AVPixelFormat format;
  const GUID& subtype;
  WORD bits;
  DWORD compression;
  bool rgb;
};

// A format not listed here has no subtype and make_video_type refuses it. RGB565 needs
// BI_BITFIELDS because 16 bits with BI_RGB means 5-5-5.
const subtype_row rows[] = {
    {AV_PIX_FMT_YUV420P, MEDIASUBTYPE_I420, 12, subtype_code('I', '4', '2', '0'), false},
    {AV_PIX_FMT_NV12, MEDIASUBTYPE_NV12, 12, subtype_code('N', 'V', '1', '2'), false},
    {AV_PIX_FMT_YUYV422, MEDIASUBTYPE_YUY2, 16, subtype_code('Y', 'U', 'Y', '2'), false},
    {AV_PIX_FMT_RGB24, MEDIASUBTYPE_RGB24, 24, BI_RGB, true},
    {AV_PIX_FMT_RGB555LE, MEDIASUBTYPE_RGB555, 16, BI_RGB, true},
    {AV_PIX_FMT_RGB565LE, MEDIASUBTYPE_RGB565, 16, BI_BITFIELDS, true},
    {rgb32_format, MEDIASUBTYPE_RGB32, 32, BI_RGB, true},
};

const subtype_row* row_of(AVPixelFormat format) {
  for (const subtype_row& r : rows)
    if (r.format == format) return &r;
  return nullptr;
}

}  // namespace

bool has_subtype(AVPixelFormat format) { return row_of(format) != nullptr; }

bool make_video_type(AVPixelFormat format, int width, int height, REFERENCE_TIME frame_time, CMediaType& type) {
  const subtype_row* row = row_of(format);
  // Alignment 1 means rows without padding: 640 × 480 takes 460800 bytes in NV12 and 921600 in
  // RGB24. Bad dimensions give a negative result, refused below together with an unknown format.
  const int size = av_image_get_buffer_size(format, width, height, 1);
  if (!row || size <= 0) return false;
  // RGB565 names its channel masks after the header.
  const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
  const size_t mask_bytes = row->compression == BI_BITFIELDS ? sizeof masks : 0;
  AM_MEDIA_TYPE made{};
  made.majortype = MEDIATYPE_Video;
  made.subtype = row->subtype;
  made.bFixedSizeSamples = TRUE;
  made.lSampleSize = static_cast<ULONG>(size);
  made.formattype = FORMAT_VideoInfo;
  VIDEOINFOHEADER info{};
  info.AvgTimePerFrame = frame_time;
  BITMAPINFOHEADER& header = info.bmiHeader;
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  // A positive RGB height would mean bottom-up rows, so 480 is written as -480; YUV formats keep
  // it positive.
  header.biHeight = row->rgb ? -height : height;
  header.biPlanes = 1;
  header.biBitCount = row->bits;
  header.biCompression = row->compression;
  header.biSizeImage = static_cast<DWORD>(size);
  BYTE block[sizeof info + sizeof masks];
  std::memcpy(block, &info, sizeof info);
  std::memcpy(block + sizeof info, masks, mask_bytes);
  // The block is 88 bytes, or 100 when the three masks follow the header.
  made.cbFormat = static_cast<ULONG>(sizeof info + mask_bytes);
  // The block lives on the stack, which works because Set makes its own copy and `made`, a plain
  // AM_MEDIA_TYPE, frees nothing.
  made.pbFormat = block;
  return type.Set(made) == S_OK;
}

}  // namespace winapi::dshow
