// DwmGetColorizationColor over the registry's "ColorizationColor" value, which is 0xAARRGGBB
// as the function answers it; the colour is never blended opaquely here.
#include <cstring>

#include "dwmapi.h"
#include "registry/registry_store.h"
#include "winerror.h"
#include "winreg.h"

HRESULT DwmGetColorizationColor(DWORD* colorization, BOOL* opaque_blend) {
  if (!colorization || !opaque_blend) return E_INVALIDARG;
  winapi::registry::stored_value value;
  std::u16string key = winapi::registry::key_name(HKEY_CURRENT_USER, u"Software\\Microsoft\\Windows\\DWM");
  if (!winapi::registry::read_value(key, u"ColorizationColor", value) || value.type != REG_DWORD ||
      value.data.size() != sizeof(DWORD))
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  std::memcpy(colorization, value.data.data(), sizeof(DWORD));
  *opaque_blend = FALSE;
  return S_OK;
}
