// CoCreateInstance: no COM classes are registered in this process, so every creation fails as
// an unregistered class does, and callers take their fallbacks.
#include "ole.h"
#include "winerror.h"

HRESULT CoCreateInstance(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  return REGDB_E_CLASSNOTREG;
}
