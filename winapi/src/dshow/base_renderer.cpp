// The renderer base: one input pin "In" whose connection, samples, end of stream and flushes
// reach the filter; streaming starts with Run and ends with Stop or StopStreaming.
#include <cstring>

#include "com/ref_count.h"
#include "streams.h"

// Joins a renderer filter to whatever feeds it. Calls on the inner pin end in the filter's virtual
// methods: a connection is settled by CheckMediaType and SetMediaType, a sample goes to
// DoRenderSample and then OnRenderEnd, or to OnSampleDropped when refused. The flags for
// streaming, flushing and end of stream decide which, and they are read and changed under
// m_InterfaceLock. Samples are taken after Run, outside a flush and before the end of the stream.
class CBaseRenderer::input_pin final : public IPin, public IMemInputPin {
 public:
  explicit input_pin(CBaseRenderer& filter) : filter_(filter) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    IUnknown* face = nullptr;
    // IUnknown is answered through the IPin base, so two queries for it give the same pointer, as
    // COM identity requires.
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IPin)) face = static_cast<IPin*>(this);
    else if (IsEqualIID(id, IID_IMemInputPin)) face = static_cast<IMemInputPin*>(this);
    return com::hand_out(face, out);
  }
  // A pin lives as long as its filter.
  ULONG STDMETHODCALLTYPE AddRef() override { return filter_.AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return filter_.Release(); }

  HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin*, const AM_MEDIA_TYPE* type) override {
    if (!type) return E_POINTER;
    CAutoLock lock(&filter_.m_InterfaceLock);
    const CMediaType copy(*type);
    // S_FALSE is a success code but still a refusal here, hence the comparison with S_OK.
    if (filter_.CheckMediaType(&copy) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
    return filter_.SetMediaType(&copy);
  }
  HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE* type) override {
    if (!type) return E_POINTER;
    const CMediaType copy(*type);
    return filter_.CheckMediaType(&copy) == S_OK ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE EndOfStream() override { return filter_.EndOfStream(); }
  HRESULT STDMETHODCALLTYPE BeginFlush() override {
    CAutoLock lock(&filter_.m_InterfaceLock);
    filter_.flushing_ = TRUE;
    // A flush also takes back the end of the stream, so samples are accepted afterwards without
    // another Run.
    filter_.m_bEOS = FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EndFlush() override {
    CAutoLock lock(&filter_.m_InterfaceLock);
    filter_.flushing_ = FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override {
    if (!sample) return E_POINTER;
    {
      CAutoLock lock(&filter_.m_InterfaceLock);
      if (!filter_.m_bStreaming || filter_.flushing_ || filter_.m_bEOS) {
        // This hook runs with the interface lock held; OnRenderEnd below runs without it.
        filter_.OnSampleDropped();
        return VFW_E_WRONG_STATE;
      }
    }
    // Drawn outside the interface lock: the renderer takes its own locks, and a caller on
    // another thread may be waiting for this sample's end.
    const HRESULT result = filter_.DoRenderSample(sample);
    if (SUCCEEDED(result)) filter_.OnRenderEnd(sample);
    return result;
  }

 private:
  CBaseRenderer& filter_;
};

CBaseRenderer::CBaseRenderer(REFCLSID renderer_class, LPCWSTR, IUnknown*, HRESULT* result)
    : m_clsid(renderer_class), pin_(new input_pin(*this)) {
  if (result) *result = S_OK;
}

// References to the pin are counted on the filter, so at a count of zero nobody holds the pin and
// it can go too.
CBaseRenderer::~CBaseRenderer() { delete pin_; }

HRESULT CBaseRenderer::QueryInterface(REFIID id, void** out) {
  if (!out) return E_POINTER;
  const bool ours = IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IBaseFilter);
  return com::hand_out(ours ? static_cast<IBaseFilter*>(this) : nullptr, out);
}

ULONG CBaseRenderer::AddRef() { return ++references_; }

ULONG CBaseRenderer::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT CBaseRenderer::Stop() { return StopStreaming(); }

HRESULT CBaseRenderer::Run(REFERENCE_TIME) {
  CAutoLock lock(&m_InterfaceLock);
  // A second Run while streaming skips OnStartStreaming, so a derived class keeps what it gathered
  // since the first.
  if (m_bStreaming) return S_OK;
  m_bStreaming = TRUE;
  m_bEOS = FALSE;
  return OnStartStreaming();
}

HRESULT CBaseRenderer::FindPin(LPCWSTR id, IPin** pin) {
  if (!id || !pin) return E_POINTER;
  static constexpr char16_t in[] = u"In";
  if (std::memcmp(id, in, sizeof in) != 0) {
    *pin = nullptr;
    return VFW_E_NOT_FOUND;
  }
  *pin = pin_;
  // The caller receives a reference of its own and must release it.
  pin_->AddRef();
  return S_OK;
}

// The graph holds the filter; the renderer reports to it through its pin's calls only.
HRESULT CBaseRenderer::JoinFilterGraph(IFilterGraph*, LPCWSTR) { return S_OK; }

HRESULT CBaseRenderer::SetMediaType(const CMediaType*) { return S_OK; }
HRESULT CBaseRenderer::OnStartStreaming() { return S_OK; }
HRESULT CBaseRenderer::OnStopStreaming() { return S_OK; }
void CBaseRenderer::OnRenderEnd(IMediaSample*) {}
void CBaseRenderer::OnSampleDropped() {}

HRESULT CBaseRenderer::EndOfStream() {
  CAutoLock lock(&m_InterfaceLock);
  // An end that arrives during a flush belongs to the data being thrown away and is ignored.
  if (!flushing_) m_bEOS = TRUE;
  return S_OK;
}

HRESULT CBaseRenderer::StopStreaming() {
  CAutoLock lock(&m_InterfaceLock);
  // OnStopStreaming runs once for a start, even when StopStreaming is followed by Stop.
  if (!m_bStreaming) return S_OK;
  m_bStreaming = FALSE;
  return OnStopStreaming();
}

BOOL CBaseRenderer::IsEndOfStream() {
  CAutoLock lock(&m_InterfaceLock);
  return m_bEOS;
}
