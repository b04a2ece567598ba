// VARIANT values: clearing frees what the value owns.
#include "oleauto.h"
#include "winerror.h"

// Resets a VARIANT to empty; clearing first releases the string, object or array it owns, so a
// second clear finds nothing to free.
void VariantInit(VARIANT* v) {
  if (!v) return;
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
  v->dblVal = 0;
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  // VT_ARRAY is a flag combined with the element type, so it is tested before the switch.
  if (v->vt & VT_ARRAY) {
    SafeArrayDestroy(v->parray);
  } else {
    switch (v->vt) {
      case VT_BSTR: SysFreeString(v->bstrVal); break;
      case VT_DISPATCH:
        if (v->pdispVal) v->pdispVal->Release();
        break;
      case VT_UNKNOWN:
        if (v->punkVal) v->punkVal->Release();
        break;
      default: break;
    }
  }
  VariantInit(v);
  return S_OK;
}
