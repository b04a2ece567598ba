// StringFromCLSID: a GUID in its braced registry form, written into task memory.
#include <cstdio>

#include "ole.h"
#include "winerror.h"

// Formats the fields as ASCII and widens them into a CoTaskMemAlloc block that the caller frees
// with CoTaskMemFree. The text is 38 characters plus a terminator, so the 40-byte buffer holds it.
HRESULT StringFromCLSID(REFCLSID id, LPWSTR* text) {
  if (!text) return E_INVALIDARG;
  char ascii[40];
  int n = std::snprintf(ascii, sizeof ascii, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(id.Data1),
                        unsigned(id.Data2), unsigned(id.Data3), id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3],
                        id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
  auto* out = static_cast<LPWSTR>(CoTaskMemAlloc(size_t(n + 1) * sizeof(WCHAR)));
  if (!out) return E_OUTOFMEMORY;
  // Runs to n inclusive, so the terminating zero is copied too.
  for (int i = 0; i <= n; ++i) out[i] = WCHAR(ascii[i]);
  *text = out;
  return S_OK;
}
