// OleInitialize and OleUninitialize: a count per thread; the in-process runtime needs no
// further set-up.
#include "ole.h"
#include "ole/ole_state.h"
#include "winerror.h"

namespace {
thread_local unsigned initialized = 0;
}

HRESULT OleInitialize(LPVOID reserved) {
  if (reserved) return E_INVALIDARG;
  return initialized++ == 0 ? S_OK : S_FALSE;
}

void OleUninitialize() {
  if (initialized) --initialized;
}

bool winapi::ole_initialized() { return initialized > 0; }
