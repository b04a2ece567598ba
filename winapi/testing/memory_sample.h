// A media sample over bytes its maker keeps, for feeding a renderer filter by hand; its count
// never matters.
#pragma once

#include <cstdint>
#include <vector>

#include "dshow.h"

namespace winapi_testing {

struct memory_sample : IMediaSample {
  std::vector<uint8_t> bytes;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetPointer(BYTE** buffer) override { return *buffer = bytes.data(), S_OK; }
  HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override {
    return *start = *end = 0, S_OK;
  }
  LONG STDMETHODCALLTYPE GetActualDataLength() override { return LONG(bytes.size()); }
};

}  // namespace winapi_testing
