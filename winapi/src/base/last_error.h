// Setting the thread's last error from inside the layer, with errno mapped to Windows codes.
#pragma once

#include "windef.h"

namespace winapi {

DWORD error_from_errno(int error);

void set_last_error(DWORD error);
// Sets the error mapped from the current errno.
void set_last_error_from_errno();

// Sets the error and answers the failure value of the caller, for one-line failure returns.
template <class T>
T fail(DWORD error, T result) {
  set_last_error(error);
  return result;
}

}  // namespace winapi
