// The video control's renderer filter fed media types and samples made of the input: a subtype,
// a format block kind, a picture size (either sign), a header size and the sample's bytes, cut
// into up to three samples. The frame is the picture's size whatever the sample holds.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "html/behaviors/ds_video_ctl.h"
#include "memory_sample.h"

namespace {

const GUID* const renderer_fuzz_subtypes[] = {&MEDIASUBTYPE_YV12,  &MEDIASUBTYPE_I420,   &MEDIASUBTYPE_IYUV,
                                              &MEDIASUBTYPE_NV12,  &MEDIASUBTYPE_YUY2,   &MEDIASUBTYPE_RGB24,
                                              &MEDIASUBTYPE_RGB555, &MEDIASUBTYPE_RGB565, &MEDIASUBTYPE_RGB32,
                                              &MEDIATYPE_Video};

// A side of up to 1023 pixels, negative for half of the inputs.
LONG renderer_fuzz_side(fuzz_bytes& in) {
  uint16_t h = in.half();
  LONG side = LONG(h & 0x3FF);
  return h & 0x8000 ? -side : side;
}

struct renderer_fuzz_host {
  fuzz_document page{reinterpret_cast<const uint8_t*>("<video id=v></video>"), 20};
  tool::handle<html::behavior::ds_video_ctl> control = new html::behavior::ds_video_ctl();
  renderer_fuzz_host() {
    control->view_ = page.view.ptr();
    control->element_ = page.doc->find_by_id(tool::wchars(u"v"));
    control->attached = true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static renderer_fuzz_host host;
  fuzz_bytes in{data, size};
  const GUID& subtype = *renderer_fuzz_subtypes[in.small(10)];
  int kind = in.small(3);
  const GUID& format = kind == 0 ? FORMAT_VideoInfo : kind == 1 ? FORMAT_VideoInfo2 : MEDIATYPE_Video;
  BITMAPINFOHEADER header{};
  header.biWidth = renderer_fuzz_side(in);
  header.biHeight = renderer_fuzz_side(in);
  header.biSize = in.byte() & 1 ? sizeof header : in.byte();
  size_t at = kind == 1 ? offsetof(VIDEOINFOHEADER2, bmiHeader) : offsetof(VIDEOINFOHEADER, bmiHeader);
  std::vector<uint8_t> block(std::min<size_t>(in.small(2) ? sizeof(VIDEOINFOHEADER2) : in.byte(), sizeof(VIDEOINFOHEADER2)));
  if (at + sizeof header <= block.size()) std::memcpy(block.data() + at, &header, sizeof header);
  AM_MEDIA_TYPE type{};
  type.majortype = MEDIATYPE_Video;
  type.subtype = subtype;
  type.formattype = format;
  type.cbFormat = ULONG(block.size());
  type.pbFormat = block.empty() ? nullptr : block.data();
  const CMediaType taken(type);
  auto* renderer = new html::behavior::VideoRenderer(host.control.ptr());
  renderer->AddRef();
  if (renderer->CheckMediaType(&taken) == S_OK && SUCCEEDED(renderer->SetMediaType(&taken))) {
    winapi_testing::memory_sample sample;
    for (int n = in.small(3) + 1; n > 0; --n) {
      size_t wanted = size_t(in.half()) * 16;
      size_t length = std::min(size - std::min(size, in.at), wanted);
      sample.bytes.assign(data + in.at, data + in.at + length);
      in.at += length;
      renderer->DoRenderSample(&sample);
      tool::handle<gool::bitmap> frame = host.control->frame;
      if (frame && (frame->width() != std::abs(header.biWidth) || frame->height() != std::abs(header.biHeight)))
        __builtin_trap();
    }
  }
  renderer->owner = nullptr;
  renderer->Release();
  host.page.view->drain_posted(false);
  return 0;
}
