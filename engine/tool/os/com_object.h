// The base of COM objects the engine implements (loaders, streams, enumerators): one
// interface besides IUnknown, a 32-bit count that starts at 0 and takes its first reference
// from the creator, and deletion when the count returns to 0.
#pragma once

#include <unknwn.h>
#include <winerror.h>

#include <atomic>

namespace com {

template <class I, const IID& interface_id>
class implementation : public I {
public:
  implementation() = default;
  implementation(const implementation&) = delete;
  implementation& operator=(const implementation&) = delete;
  virtual ~implementation() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, interface_id)) {
      *out = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return count_.fetch_add(1) + 1; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = count_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
  }

private:
  std::atomic<ULONG> count_{0};
};

}  // namespace com
