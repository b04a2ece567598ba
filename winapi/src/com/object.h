// The reference counting and interface queries shared by the layer's COM objects. An object
// implements one interface chain I and answers the identifiers listed (IUnknown always).
#pragma once

#include "com/ref_count.h"
#include "unknwn.h"
#include "winerror.h"

namespace com {

template <class I, const IID&... interface_ids>
class object : public I {
 public:
  object() = default;
  object(const object&) = delete;
  object& operator=(const object&) = delete;
  virtual ~object() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || (IsEqualIID(id, interface_ids) || ...)) {
      *out = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return references_.add(); }
  ULONG STDMETHODCALLTYPE Release() override { return references_.release(this); }

 private:
  ref_count references_;
};

}  // namespace com
