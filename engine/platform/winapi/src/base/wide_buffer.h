// Copying a result into a caller's wide buffer with the usual Windows answers.
#pragma once

#include <string_view>

#include "windef.h"

namespace winapi {

// Fits: copies with the terminator and answers the length without it. Does not fit: answers
// the size needed including the terminator and copies nothing (GetFullPathNameW style).
DWORD copy_or_measure(std::u16string_view text, LPWSTR buffer, DWORD buffer_length);

// In/out size form (GetComputerNameW style): on success *size becomes the length without the
// terminator; when too small, *size becomes the size needed with it and `overflow_error` is set.
BOOL copy_with_size(std::u16string_view text, LPWSTR buffer, LPDWORD size, DWORD overflow_error,
                    bool size_counts_terminator = false);

}  // namespace winapi
