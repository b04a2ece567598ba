// CoCreateGuid: a random (version 4, RFC 4122 variant) GUID from the kernel's random source.
#include <sys/random.h>

#include <cstring>

#include "ole.h"
#include "winerror.h"

HRESULT CoCreateGuid(GUID* guid) {
  if (!guid) return E_INVALIDARG;
  unsigned char bytes[16];
  size_t filled = 0;
  while (filled < sizeof bytes) {
    ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (got <= 0) return E_FAIL;
    filled += size_t(got);
  }
  std::memcpy(guid, bytes, sizeof bytes);
  guid->Data3 = WORD((guid->Data3 & 0x0FFF) | 0x4000);
  guid->Data4[0] = BYTE((guid->Data4[0] & 0x3F) | 0x80);
  return S_OK;
}
