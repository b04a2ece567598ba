// The video renderer base: the renderer with its frame counters, reset as streaming starts.
#include "com/ref_count.h"
#include "streams.h"

// Counts what becomes of the samples: the base calls OnRenderEnd after a successful draw and
// OnSampleDropped for a sample it refuses, and a program reads both counts through IQualProp. A
// sample whose drawing fails is in neither count.
CBaseVideoRenderer::CBaseVideoRenderer(REFCLSID renderer_class, LPCWSTR name, IUnknown* outer, HRESULT* result)
    : CBaseRenderer(renderer_class, name, outer, result) {}

HRESULT CBaseVideoRenderer::QueryInterface(REFIID id, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(id, IID_IQualProp)) return com::hand_out(static_cast<IQualProp*>(this), out);
  return CBaseRenderer::QueryInterface(id, out);
}

HRESULT CBaseVideoRenderer::get_FramesDroppedInRenderer(int* frames) {
  if (!frames) return E_POINTER;
  *frames = dropped_;
  return S_OK;
}

HRESULT CBaseVideoRenderer::get_FramesDrawn(int* frames) {
  if (!frames) return E_POINTER;
  *frames = drawn_;
  return S_OK;
}

// Reached from the base's Run under its lock, and not when streaming is already on.
HRESULT CBaseVideoRenderer::OnStartStreaming() {
  ResetStreamingTimes();
  return S_OK;
}

void CBaseVideoRenderer::ResetStreamingTimes() {
  drawn_ = 0;
  dropped_ = 0;
}

void CBaseVideoRenderer::OnRenderEnd(IMediaSample*) { ++drawn_; }

void CBaseVideoRenderer::OnSampleDropped() { ++dropped_; }
