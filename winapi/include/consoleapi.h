// The process's console. Here the console is the terminal or the streams the process was
// started with; AllocConsole attaches the process to it.
#pragma once

#include "windef.h"

// TRUE the first time; FALSE with ERROR_ACCESS_DENIED once the process has a console.
BOOL AllocConsole();
