// Automation strings on the C heap: a 32-bit byte length, the characters and a zero.
#include <cstdlib>
#include <cstring>

#include "oleauto.h"

namespace {

constexpr size_t prefix = sizeof(DWORD);

}  // namespace

BSTR SysAllocStringLen(const WCHAR* text, UINT length) {
  // Keeps the byte count within 31 bits, so it fits the DWORD prefix.
  if (length > 0x7FFFFFFF / sizeof(WCHAR)) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(prefix + (size_t(length) + 1) * sizeof(WCHAR)));
  if (!block) return nullptr;
  DWORD bytes = DWORD(length * sizeof(WCHAR));
  std::memcpy(block, &bytes, prefix);
  auto* chars = reinterpret_cast<WCHAR*>(block + prefix);
  // Without text the characters are zeros.
  if (text) std::memcpy(chars, text, size_t(length) * sizeof(WCHAR));
  else std::memset(chars, 0, size_t(length) * sizeof(WCHAR));
  chars[length] = 0;
  // The caller gets the address after the prefix, so the block must be freed by SysFreeString,
  // which steps back to its start.
  return chars;
}

BSTR SysAllocString(const WCHAR* text) {
  if (!text) return nullptr;
  size_t length = 0;
  while (text[length]) ++length;
  // Checked before the cast to UINT, which could cut a longer length down to a small one.
  if (length > 0x7FFFFFFF / sizeof(WCHAR)) return nullptr;
  return SysAllocStringLen(text, UINT(length));
}

void SysFreeString(BSTR text) {
  if (text) std::free(reinterpret_cast<unsigned char*>(text) - prefix);
}

UINT SysStringLen(BSTR text) {
  if (!text) return 0;
  DWORD bytes;
  std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - prefix, prefix);
  // The stored length counts zeros inside the text, where a scan would stop.
  return UINT(bytes / sizeof(WCHAR));
}
