// InternetReadFile: the next body bytes of the request's response, waiting for them when
// none are buffered.
#include "winerror.h"
#include "wininet/http_transfer.h"
#include "wininet/internet_objects.h"

using namespace winapi;
using namespace winapi::wininet;

// Passes a read on to the request's current transfer while holding the call lock, so reads on one
// request run one after another; the end of the body is TRUE with zero bytes read.
BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD bytes_to_read, LPDWORD bytes_read) {
  if (!bytes_read || (!buffer && bytes_to_read)) return fail(ERROR_INVALID_PARAMETER, FALSE);
  *bytes_read = 0;
  auto r = find_handle_of<http_request>(file);
  if (!r) return FALSE;
  std::lock_guard<std::mutex> guard(r->call_lock);
  // Checked under the lock, since the handle may have been closed while this call waited its turn.
  if (r->is_closed()) return fail(ERROR_INTERNET_OPERATION_CANCELLED, FALSE);
  auto t = r->transfer();
  if (!t || !t->headers().is_complete()) return fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE, FALSE);
  if (bytes_to_read == 0) return TRUE;
  DWORD got = 0;
  if (DWORD error = t->read(buffer, bytes_to_read, got)) return fail(error, FALSE);
  *bytes_read = got;
  return TRUE;
}
