// CoCreateInstance over the in-process class table; classes missing from it fail as an
// unregistered class does, so callers take their fallbacks.
#include "com/class_table.h"
#include "ole.h"
#include "winerror.h"

HRESULT CoCreateInstance(REFCLSID class_id, LPUNKNOWN outer, DWORD context, REFIID interface_id, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  DWORD served = 0;
  com::class_factory create = com::find_class(class_id, served);
  if (!create || !(context & served)) return REGDB_E_CLASSNOTREG;
  if (outer) return CLASS_E_NOAGGREGATION;
  IUnknown* instance = nullptr;
  HRESULT result = create(&instance);
  if (FAILED(result)) return result;
  result = instance->QueryInterface(interface_id, object);
  instance->Release();
  return result;
}
