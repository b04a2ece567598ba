// The renderer base classes of DirectShow: a filter with one input pin named "In" that checks
// and takes a media type, hands each sample to DoRenderSample while streaming, and keeps the
// end-of-stream flag; the video renderer adds its frame counters (IQualProp). Reference counts
// start at 0, as for every object of these classes: the first QueryInterface or AddRef owns it.
#pragma once

#include <atomic>

#include "dshow.h"
#include "synchapi.h"

// A recursive lock.
class CCritSec {
 public:
  CCritSec() { InitializeCriticalSection(&section_); }
  ~CCritSec() { DeleteCriticalSection(&section_); }
  CCritSec(const CCritSec&) = delete;
  CCritSec& operator=(const CCritSec&) = delete;
  void Lock() { EnterCriticalSection(&section_); }
  void Unlock() { LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};

class CAutoLock {
 public:
  explicit CAutoLock(CCritSec* lock) : lock_(lock) { lock_->Lock(); }
  ~CAutoLock() { lock_->Unlock(); }
  CAutoLock(const CAutoLock&) = delete;
  CAutoLock& operator=(const CAutoLock&) = delete;

 private:
  CCritSec* lock_;
};

// A media type owning a copy of its format block.
class CMediaType : public AM_MEDIA_TYPE {
 public:
  CMediaType();
  explicit CMediaType(const AM_MEDIA_TYPE& other);
  CMediaType(const CMediaType& other);
  CMediaType& operator=(const CMediaType& other);
  ~CMediaType();
  // E_OUTOFMEMORY (and the type left empty) when the format block cannot be copied.
  HRESULT Set(const AM_MEDIA_TYPE& other);
  const GUID* Type() const { return &majortype; }
  const GUID* Subtype() const { return &subtype; }
  const GUID* FormatType() const { return &formattype; }
  ULONG FormatLength() const { return cbFormat; }
  BYTE* Format() const { return pbFormat; }
};

#define VFW_E_NOT_FOUND ((HRESULT)0x80040216L)
#define VFW_E_TYPE_NOT_ACCEPTED ((HRESULT)0x8004022AL)

class CBaseRenderer : public IBaseFilter {
 public:
  CBaseRenderer(REFCLSID renderer_class, LPCWSTR name, IUnknown* outer, HRESULT* result);
  virtual ~CBaseRenderer();
  CBaseRenderer(const CBaseRenderer&) = delete;
  CBaseRenderer& operator=(const CBaseRenderer&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE Stop() override;
  HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;
  HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR id, IPin** pin) override;
  HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;

  // S_OK for a type the renderer takes.
  virtual HRESULT CheckMediaType(const CMediaType* type) = 0;
  // Called under the interface lock with a type CheckMediaType took.
  virtual HRESULT SetMediaType(const CMediaType* type);
  virtual HRESULT DoRenderSample(IMediaSample* sample) = 0;
  virtual HRESULT OnStartStreaming();
  virtual HRESULT OnStopStreaming();
  // The input pin's end of stream: sets the end-of-stream flag unless flushing. A renderer
  // that overrides it calls the base first.
  virtual HRESULT EndOfStream();
  // Leaves the streaming state, calling OnStopStreaming, when streaming.
  HRESULT StopStreaming();
  BOOL IsEndOfStream();

 protected:
  // After each sample drawn.
  virtual void OnRenderEnd(IMediaSample* sample);
  // Each sample refused because the renderer is not streaming.
  virtual void OnSampleDropped();

  CCritSec m_InterfaceLock;
  CLSID m_clsid;
  BOOL m_bStreaming = FALSE;
  BOOL m_bEOS = FALSE;

 private:
  class input_pin;
  friend class input_pin;
  std::atomic<ULONG> references_{0};
  input_pin* pin_;
  BOOL flushing_ = FALSE;
};

class CBaseVideoRenderer : public CBaseRenderer, public IQualProp {
 public:
  CBaseVideoRenderer(REFCLSID renderer_class, LPCWSTR name, IUnknown* outer, HRESULT* result);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return CBaseRenderer::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return CBaseRenderer::Release(); }
  HRESULT STDMETHODCALLTYPE get_FramesDroppedInRenderer(int* frames) override;
  HRESULT STDMETHODCALLTYPE get_FramesDrawn(int* frames) override;

  // Resets the streaming times and counters.
  HRESULT OnStartStreaming() override;
  void ResetStreamingTimes();

 protected:
  void OnRenderEnd(IMediaSample* sample) override;
  void OnSampleDropped() override;

 private:
  std::atomic<int> drawn_{0};
  std::atomic<int> dropped_{0};
};
