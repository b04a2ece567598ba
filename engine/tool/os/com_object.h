// The bases of COM objects the engine implements: `implementation` for one interface besides
// IUnknown (loaders, streams, enumerators), a 32-bit count that starts at 0 and takes its first
// reference from the creator; `counted` for objects of several interfaces (accessibility
// providers). Both delete the object when the count returns to 0.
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

// The base of objects that answer several interfaces (Faces, each an IUnknown): one 32-bit count
// for all of them, starting with the creator's reference; the object deletes itself at 0. The
// class answers QueryInterface itself, handing out its faces with `hand_out`.
template <class... Faces>
class counted : public Faces... {
public:
  counted() = default;
  counted(const counted&) = delete;
  counted& operator=(const counted&) = delete;
  virtual ~counted() = default;

  ULONG STDMETHODCALLTYPE AddRef() override { return count_.fetch_add(1) + 1; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = count_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
  }

protected:
  // The face with a new reference, S_OK; E_NOINTERFACE with null for none.
  HRESULT hand_out(IUnknown* face, void** out) {
    if (!out) return E_POINTER;
    *out = face;
    if (!face) return E_NOINTERFACE;
    face->AddRef();
    return S_OK;
  }

private:
  std::atomic<ULONG> count_{1};
};

}  // namespace com
