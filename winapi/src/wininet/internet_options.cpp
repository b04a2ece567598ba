// InternetSetOptionA/W and InternetQueryOptionA for the options the engine uses, each a
// DWORD. Security flags can relax nothing but SECURITY_FLAG_IGNORE_UNKNOWN_CA: flags that would
// skip the name, date or revocation checks are refused.
#include <cstring>

#include "winerror.h"
#include "wininet/internet_objects.h"

using namespace winapi;
using namespace winapi::wininet;

namespace {

// Sets and queries options kept as atomics on the handle's object, so neither direction takes the
// request's call lock. Both look the handle up first and then switch on the option; a set wants
// exactly one DWORD, a query reports the size it needs. The time-out and decoding options are
// accepted on every kind of handle, the security flags on requests only.
BOOL set_option(HINTERNET handle, DWORD option, LPVOID buffer, DWORD length) {
  auto object = find_handle(handle);
  if (!object) return FALSE;
  if (!buffer) return fail(ERROR_INVALID_PARAMETER, FALSE);
  if (length != sizeof(DWORD)) return fail(ERROR_INTERNET_BAD_OPTION_LENGTH, FALSE);
  DWORD value = 0;
  // Copied as bytes, because the caller's buffer need not be aligned for a DWORD.
  std::memcpy(&value, buffer, sizeof value);
  switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT: object->connect_timeout_ms = value; return TRUE;
    case INTERNET_OPTION_HTTP_DECODING: object->http_decoding = value != 0; return TRUE;
    case INTERNET_OPTION_SECURITY_FLAGS: {
      if (object->kind != internet_object::request_kind) return fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE, FALSE);
      if (value & ~DWORD(SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_SECURE))
        return fail(ERROR_INVALID_PARAMETER, FALSE);
      // The kind check above is what makes this cast valid. SECURITY_FLAG_SECURE is accepted but
      // not stored, so a value obtained from InternetQueryOptionA can be set back unchanged.
      static_cast<http_request&>(*object).security_flags = value & SECURITY_FLAG_IGNORE_UNKNOWN_CA;
      return TRUE;
    }
    default: return fail(ERROR_INTERNET_INVALID_OPTION, FALSE);
  }
}

}  // namespace

BOOL InternetSetOptionA(HINTERNET handle, DWORD option, LPVOID buffer, DWORD length) {
  return set_option(handle, option, buffer, length);
}

// The options taken here are numbers, the same in both character sets.
BOOL InternetSetOptionW(HINTERNET handle, DWORD option, LPVOID buffer, DWORD length) {
  return set_option(handle, option, buffer, length);
}

BOOL InternetQueryOptionA(HINTERNET handle, DWORD option, LPVOID buffer, LPDWORD length) {
  auto object = find_handle(handle);
  if (!object) return FALSE;
  if (!length) return fail(ERROR_INVALID_PARAMETER, FALSE);
  DWORD value = 0;
  switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT: value = object->connect_timeout_ms; break;
    case INTERNET_OPTION_HTTP_DECODING: value = object->http_decoding ? TRUE : FALSE; break;
    case INTERNET_OPTION_SECURITY_FLAGS: {
      if (object->kind != internet_object::request_kind) return fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE, FALSE);
      auto& request = static_cast<http_request&>(*object);
      // The secure bit is derived from the request's own flags, so setting options cannot turn it
      // on or off.
      value = request.security_flags | (request.is_secure() ? SECURITY_FLAG_SECURE : 0);
      break;
    }
    default: return fail(ERROR_INTERNET_INVALID_OPTION, FALSE);
  }
  // A null buffer works as a size query: the call fails, but length then holds 4. A larger buffer
  // is accepted here, unlike when setting, and length is reduced to the 4 bytes written.
  if (!buffer || *length < sizeof value) {
    *length = sizeof value;
    return fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  }
  std::memcpy(buffer, &value, sizeof value);
  *length = sizeof value;
  return TRUE;
}
