// The process's command line, as one line of text.
#pragma once

#include "windef.h"

// The program path and its arguments, quoted so that CommandLineToArgvW gives them back. The
// text stays valid until tests replace it.
LPWSTR GetCommandLineW();

// The value of an environment variable, its name compared ignoring case. Fits: the length
// copied, without the terminator. Too small a buffer: the size needed, with the terminator,
// and the buffer untouched. Missing: 0 with ERROR_ENVVAR_NOT_FOUND.
DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);
