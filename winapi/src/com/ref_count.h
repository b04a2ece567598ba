// The reference count of a COM object: one count for all the interfaces it answers; the
// object deletes itself when it drops to 0.
#pragma once

#include <atomic>

#include "unknwn.h"
#include "winerror.h"

namespace com {

class ref_count {
 public:
  ULONG add() { return ++count_; }
  template <class T>
  ULONG release(T* owner) {
    ULONG left = --count_;
    if (left == 0) delete owner;
    return left;
  }

 private:
  std::atomic<ULONG> count_{1};
};

// The end of a QueryInterface: the face found (null: none) handed out with a new reference.
inline HRESULT hand_out(IUnknown* face, void** out) {
  *out = face;
  if (!face) return E_NOINTERFACE;
  face->AddRef();
  return S_OK;
}

}  // namespace com
