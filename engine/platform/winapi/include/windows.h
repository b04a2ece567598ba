// The umbrella header: the Windows services the engine calls, supplied by the substitute layer.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "errhandlingapi.h"
#include "synchapi.h"
#include "processthreadsapi.h"
#include "profileapi.h"
#include "sysinfoapi.h"
#include "timezoneapi.h"
#include "debugapi.h"
#include "winbase.h"
#include "fileapi.h"
#include "libloaderapi.h"
#include "winuser.h"
#include "winnls.h"
