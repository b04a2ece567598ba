// The C run time's checked stream reopening, which glibc lacks.
#pragma once

#include <stdio.h>

typedef int errno_t;

// Reopens the stream on the path and answers 0, or an errno code with *result null. The
// console's device names "CONIN$" and "CONOUT$" (in any case) bind the stream to the console
// of AllocConsole, never to files of those names; without a console they answer ENOENT and
// leave the stream as it was.
errno_t freopen_s(FILE** result, const char* path, const char* mode, FILE* stream);
