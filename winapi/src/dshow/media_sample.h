// The sample a graph hands its renderer: a packed picture and its presentation times. One sample
// serves a whole stream, refilled for each picture, so a renderer reads it during Receive only.
#pragma once

#include "com/object.h"
#include "dshow.h"

namespace winapi::dshow {

class media_sample : public com::object<IMediaSample, IID_IMediaSample> {
 public:
  void fill(BYTE* bytes, LONG length, REFERENCE_TIME start, REFERENCE_TIME end) {
    bytes_ = bytes;
    length_ = length;
    start_ = start;
    end_ = end;
  }
  HRESULT STDMETHODCALLTYPE GetPointer(BYTE** buffer) override {
    if (!buffer) return E_POINTER;
    *buffer = bytes_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override {
    if (!start || !end) return E_POINTER;
    *start = start_;
    *end = end_;
    return S_OK;
  }
  LONG STDMETHODCALLTYPE GetActualDataLength() override { return length_; }

 private:
  BYTE* bytes_ = nullptr;
  LONG length_ = 0;
  REFERENCE_TIME start_ = 0;
  REFERENCE_TIME end_ = 0;
};

}  // namespace winapi::dshow
