// The umbrella header: the Windows services the engine calls, supplied by the substitute layer.
#pragma once

#include "windef.h"
#include "synchapi.h"
#include "profileapi.h"
