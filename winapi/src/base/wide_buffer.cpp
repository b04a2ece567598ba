// Result copying shared by the functions that fill caller buffers.
#include "base/wide_buffer.h"

#include <algorithm>

#include "base/last_error.h"
#include "winerror.h"

namespace winapi {

// Copies a result and its terminator into a caller's buffer, or reports the size it needs; the
// three forms differ in how they take the buffer's size and signal one that is too small. Nothing
// is written to the buffer unless text and terminator both fit.
DWORD copy_or_measure(std::u16string_view text, LPWSTR buffer, DWORD buffer_length) {
  if (!buffer || text.size() >= buffer_length) return DWORD(text.size() + 1);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  return DWORD(text.size());
}

BOOL copy_with_size(std::u16string_view text, LPWSTR buffer, LPDWORD size, DWORD overflow_error,
                    bool size_counts_terminator) {
  if (!size) return fail(ERROR_INVALID_PARAMETER, FALSE);
  // Equality fails too, as the terminator needs a place: 3 units with *size 3 set it to 4.
  if (!buffer || text.size() >= *size) {
    *size = DWORD(text.size() + 1);
    return fail(overflow_error, FALSE);
  }
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  *size = DWORD(text.size() + (size_counts_terminator ? 1 : 0));
  return TRUE;
}

}  // namespace winapi

namespace winapi {

int copy_counted(std::u16string_view text, LPWSTR buffer, int buffer_length) {
  int needed = int(text.size()) + 1;
  // A null buffer is accepted only with length 0, the size query.
  if (buffer_length < 0 || (buffer_length > 0 && !buffer)) return fail(ERROR_INVALID_PARAMETER, 0);
  if (buffer_length == 0) return needed;
  if (buffer_length < needed) return fail(ERROR_INSUFFICIENT_BUFFER, 0);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  return needed;
}

}  // namespace winapi
