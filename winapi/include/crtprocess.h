// The C run time's process spawning, which glibc lacks.
#pragma once

#include <stdint.h>

#include "windef.h"

// The mode of a spawn that does not wait for the program.
#define _P_NOWAIT 1

// Starts the program (a name without a separator is looked for along PATH) with the argument
// vector as it is, argv[0] first, and answers the child's process id, or -1 with errno set.
// The only mode is _P_NOWAIT; any other answers -1 with EINVAL.
intptr_t _wspawnvp(int mode, const WCHAR* program, const WCHAR* const* argv);
