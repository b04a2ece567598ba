// The process's command line, as one line of text.
#pragma once

#include "windef.h"

// The program path and its arguments, quoted so that CommandLineToArgvW gives them back. The
// text stays valid until tests replace it.
LPWSTR GetCommandLineW();
