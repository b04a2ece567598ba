// Path tests of the shell's light-weight utility library.
#pragma once

#include "windef.h"

// Relative unless the path starts with a separator ('/' or '\') or a drive letter.
BOOL PathIsRelativeW(LPCWSTR path);
