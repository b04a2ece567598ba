// The process's console. Here the console is the terminal or the streams the process was
// started with; AllocConsole attaches the process to it.
#pragma once

#include "windef.h"

// TRUE the first time; FALSE with ERROR_ACCESS_DENIED once the process has a console.
BOOL AllocConsole();

#define ENABLE_PROCESSED_INPUT 0x0001
#define ENABLE_LINE_INPUT 0x0002
#define ENABLE_ECHO_INPUT 0x0004
#define ENABLE_PROCESSED_OUTPUT 0x0001
#define ENABLE_WRAP_AT_EOL_OUTPUT 0x0002
// The mode of a console handle: here a handle whose descriptor is a terminal, an input handle
// when the descriptor is standard input or open for reading only (its modes from the
// terminal's signal, line and echo settings), an output handle otherwise (processed and
// wrapping while the terminal processes output). Any other handle answers FALSE with
// ERROR_INVALID_HANDLE, as a handle that is no console does.
BOOL GetConsoleMode(HANDLE console, LPDWORD mode);
