// LresultFromObject and ObjectFromLresult over the cookie store. Both ends are in this process,
// so the object itself crosses: the client calls it from its own thread.
#include "com/object_cookies.h"
#include "ole/ole_state.h"
#include "oleacc.h"
#include "winerror.h"

LRESULT LresultFromObject(REFIID id, WPARAM, IUnknown* object) {
  if (!object) return LRESULT(E_INVALIDARG);
  if (!winapi::ole_initialized()) return LRESULT(CO_E_NOTINITIALIZED);
  IUnknown* face = nullptr;
  HRESULT found = object->QueryInterface(id, reinterpret_cast<void**>(&face));
  if (FAILED(found)) return LRESULT(found);
  LRESULT cookie = com::keep_for_client(face);
  face->Release();
  return cookie;
}

HRESULT ObjectFromLresult(LRESULT result, REFIID id, WPARAM, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (result <= 0) return E_INVALIDARG;
  IUnknown* kept = com::take_for_client(result);
  if (!kept) return E_INVALIDARG;
  HRESULT found = kept->QueryInterface(id, object);
  kept->Release();
  return found;
}
