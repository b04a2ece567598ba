// The theme library's answer whether the desktop is composed.
#pragma once

#include "windef.h"

BOOL IsCompositionActive();
