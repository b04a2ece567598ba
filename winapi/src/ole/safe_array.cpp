// One-dimensional safe arrays. The element type is kept in a header before the array; strings
// and objects in the array are owned by it.
#include <cstdlib>
#include <cstring>
#include <new>

#include "oleauto.h"
#include "winerror.h"

namespace {

// Builds one-dimensional arrays whose descriptor lies inside a larger block that also records the
// element type. Calls that need the type step back from the SAFEARRAY pointer to that block, so
// they work just for arrays made by SafeArrayCreateVector. Storing puts a copied string or an
// added reference in the slot, reading hands the caller another one, and destroying releases what
// the slots still hold. Slots start as zeros, so releasing one that was never set does nothing.
struct safe_array_block {
  VARTYPE vt;
  SAFEARRAY array;
};

safe_array_block* block_of(SAFEARRAY* a) {
  return reinterpret_cast<safe_array_block*>(reinterpret_cast<unsigned char*>(a) - offsetof(safe_array_block, array));
}

// Zero marks an unsupported type and makes SafeArrayCreateVector return null.
ULONG element_size(VARTYPE vt) {
  switch (vt) {
    case VT_I4:
    case VT_UI4: return 4;
    case VT_R8: return 8;
    case VT_BOOL: return sizeof(VARIANT_BOOL);
    case VT_BSTR: return sizeof(BSTR);
    case VT_UNKNOWN:
    case VT_DISPATCH: return sizeof(IUnknown*);
    default: return 0;
  }
}

// The element's place, or null for an index outside the bounds.
unsigned char* element_at(SAFEARRAY* a, const LONG* index) {
  if (!a || !index) return nullptr;
  // With lower bound 5 and 3 elements, index 5 becomes 0 and 7 becomes 2, while 4 and 8 are
  // refused.
  LONG i = *index - a->rgsabound[0].lLbound;
  if (i < 0 || ULONG(i) >= a->rgsabound[0].cElements) return nullptr;
  return static_cast<unsigned char*>(a->pvData) + size_t(i) * a->cbElements;
}

void release_element(VARTYPE vt, unsigned char* at) {
  if (vt == VT_BSTR) {
    BSTR s;
    std::memcpy(&s, at, sizeof s);
    SysFreeString(s);
  } else if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
    IUnknown* u;
    std::memcpy(&u, at, sizeof u);
    if (u) u->Release();
  }
  // Clears the slot so that the freed pointer is not released a second time.
  std::memset(at, 0, element_size(vt));
}

}  // namespace

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lower_bound, ULONG count) {
  ULONG size = element_size(vt);
  // Keeps the total size within 0x7FFFFFFF bytes and the product from overflowing; for 8-byte
  // elements the limit is 268,435,455.
  if (!size || count > 0x7FFFFFFF / size) return nullptr;
  auto* block = new (std::nothrow) safe_array_block{vt, {1, 0, size, 0, nullptr, {{count, lower_bound}}}};
  if (!block) return nullptr;
  // An empty array still gets room for one element, so a null result here means that memory ran
  // out.
  block->array.pvData = std::calloc(count ? count : 1, size);
  if (!block->array.pvData) {
    delete block;
    return nullptr;
  }
  return &block->array;
}

// For strings and objects value is the pointer itself; for the other types it points at the value
// to copy.
HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* index, void* value) {
  unsigned char* at = element_at(array, index);
  if (!at) return array ? DISP_E_BADINDEX : E_INVALIDARG;
  VARTYPE vt = block_of(array)->vt;
  release_element(vt, at);
  if (vt == VT_BSTR) {
    BSTR copy = value ? SysAllocString(static_cast<const WCHAR*>(value)) : nullptr;
    std::memcpy(at, &copy, sizeof copy);
  } else if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
    auto* u = static_cast<IUnknown*>(value);
    if (u) u->AddRef();
    std::memcpy(at, &u, sizeof u);
  } else {
    if (!value) return E_INVALIDARG;
    std::memcpy(at, value, array->cbElements);
  }
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* index, void* value) {
  unsigned char* at = element_at(array, index);
  if (!at) return array ? DISP_E_BADINDEX : E_INVALIDARG;
  if (!value) return E_INVALIDARG;
  VARTYPE vt = block_of(array)->vt;
  if (vt == VT_BSTR) {
    BSTR s;
    std::memcpy(&s, at, sizeof s);
    // The caller gets its own string, to be freed with SysFreeString, and the array keeps its own.
    BSTR copy = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
    std::memcpy(value, &copy, sizeof copy);
  } else {
    std::memcpy(value, at, array->cbElements);
    // The bytes copied above are a bare pointer, so the caller's copy needs a reference of its
    // own.
    if (vt == VT_UNKNOWN || vt == VT_DISPATCH)
      if (IUnknown* u = *static_cast<IUnknown**>(value)) u->AddRef();
  }
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  if (dimension != 1) return DISP_E_BADINDEX;
  *bound = array->rgsabound[0].lLbound;
  return S_OK;
}

// The bound is inclusive: lower bound 0 with 3 elements gives 2, and an empty array gives one less
// than its lower bound. Dimensions count from 1.
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  if (dimension != 1) return DISP_E_BADINDEX;
  *bound = array->rgsabound[0].lLbound + LONG(array->rgsabound[0].cElements) - 1;
  return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt) {
  if (!array || !vt) return E_INVALIDARG;
  *vt = block_of(array)->vt;
  return S_OK;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (!array) return S_OK;
  safe_array_block* block = block_of(array);
  // The slots must be released before the storage that holds their pointers is freed.
  for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i)
    release_element(block->vt, static_cast<unsigned char*>(array->pvData) + size_t(i) * array->cbElements);
  std::free(array->pvData);
  delete block;
  return S_OK;
}
