// The video control's renderer filter: the media types it takes, the format it hands its owner,
// each sample converted into the owner's frame, and the streaming notifications.
#include <cstring>

#include "html/behaviors/ds_video_ctl.h"
#include "html/view/view.h"
#include "tool/functor.h"

namespace html::behavior {

namespace {

// The major type of streams whose pictures are video all the same.
constexpr GUID video_stream_major_type = {0xE436EB83, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};

struct renderer_subtype {
  const GUID& subtype;
  int color_space;
  bool rgb;
};

const renderer_subtype renderer_subtypes[] = {
    {MEDIASUBTYPE_YV12, gool::color_space_yv12, false},   {MEDIASUBTYPE_I420, gool::color_space_iyuv, false},
    {MEDIASUBTYPE_IYUV, gool::color_space_iyuv, false},   {MEDIASUBTYPE_NV12, gool::color_space_nv12, false},
    {MEDIASUBTYPE_YUY2, gool::color_space_yuy2, false},   {MEDIASUBTYPE_RGB24, gool::color_space_rgb24, true},
    {MEDIASUBTYPE_RGB555, gool::color_space_rgb555, true}, {MEDIASUBTYPE_RGB565, gool::color_space_rgb565, true},
    {MEDIASUBTYPE_RGB32, gool::color_space_copy, true},
};

const renderer_subtype* subtype_of(const CMediaType& type) {
  for (const renderer_subtype& s : renderer_subtypes)
    if (IsEqualGUID(s.subtype, *type.Subtype())) return &s;
  return nullptr;
}

// Where the picture header sits in the format block of the type's format; 0 for other formats.
size_t header_offset(const CMediaType& type) {
  if (IsEqualGUID(*type.FormatType(), FORMAT_VideoInfo)) return offsetof(VIDEOINFOHEADER, bmiHeader);
  if (IsEqualGUID(*type.FormatType(), FORMAT_VideoInfo2)) return offsetof(VIDEOINFOHEADER2, bmiHeader);
  return 0;
}

// The end of a coordinated video's stream, run on the view's thread: no presenter of its own
// notices it there.
class stream_end_call : public tool::functor {
public:
  explicit stream_end_call(VideoRenderer* r) : renderer(r) { renderer->AddRef(); }
  ~stream_end_call() override { renderer->Release(); }
  bool invoke() override {
    renderer->StopStreaming();
    return true;
  }
  VideoRenderer* renderer;
};

}  // namespace

VideoRenderer::VideoRenderer(ds_video_ctl* owner)
    : CBaseVideoRenderer(CLSID_VideoRenderer, u"Trovex Video Renderer", nullptr, nullptr), owner(owner) {}

VideoRenderer::~VideoRenderer() = default;

HRESULT VideoRenderer::CheckMediaType(const CMediaType* type) {
  if (!type) return E_POINTER;
  bool video = IsEqualGUID(*type->Type(), MEDIATYPE_Video) || IsEqualGUID(*type->Type(), video_stream_major_type);
  return video && subtype_of(*type) && header_offset(*type) ? S_OK : E_FAIL;
}

HRESULT VideoRenderer::SetMediaType(const CMediaType* type) {
  CAutoLock lock(&m_InterfaceLock);
  const renderer_subtype* subtype = subtype_of(*type);
  size_t at = header_offset(*type);
  if (!subtype || !at || !type->Format() || type->FormatLength() < at + sizeof(BITMAPINFOHEADER)) return E_INVALIDARG;
  BITMAPINFOHEADER taken;
  std::memcpy(&taken, type->Format() + at, sizeof taken);
  if (taken.biSize != sizeof(BITMAPINFOHEADER)) return E_INVALIDARG;
  if (accepted.Set(*type) != S_OK) return E_OUTOFMEMORY;
  header = taken;
  return owner ? owner->set_format(subtype->color_space, header, subtype->rgb) : S_OK;
}

HRESULT VideoRenderer::DoRenderSample(IMediaSample* sample) {
  BYTE* bytes = nullptr;
  if (HRESULT got = sample->GetPointer(&bytes); FAILED(got)) return got;
  LONG length = sample->GetActualDataLength();
  ds_video_ctl* o = owner;
  if (!o) return E_FAIL;
  if (!o->attached || !o->view_ || !o->element_) return S_OK;
  {
    tool::auto_lock guard(o->frame_lock);
    if (!o->write_frame({bytes, size_t(length > 0 ? length : 0)})) return S_OK;
  }
  o->notify_frame_ready(o->view_);
  return S_FALSE;
}

HRESULT VideoRenderer::EndOfStream() {
  HRESULT result = CBaseVideoRenderer::EndOfStream();
  if (ds_video_ctl* o = owner; o && o->has_coordinator() && o->view_)
    o->view_->post_functor(new stream_end_call(this), false);
  return result;
}

HRESULT VideoRenderer::OnStartStreaming() {
  if (owner) owner->on_stream_started();
  return CBaseVideoRenderer::OnStartStreaming();
}

HRESULT VideoRenderer::OnStopStreaming() {
  if (owner) owner->on_stream_stopped(m_bEOS ? 1 : 0);
  return S_OK;
}

}  // namespace html::behavior
