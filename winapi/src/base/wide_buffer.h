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

namespace winapi {

// Counted form of the national-language functions: a length of 0 asks for the size needed;
// otherwise the text and its terminator are copied and the count with the terminator is the
// answer; a too small buffer answers 0 with ERROR_INSUFFICIENT_BUFFER.
int copy_counted(std::u16string_view text, LPWSTR buffer, int buffer_length);

}  // namespace winapi
