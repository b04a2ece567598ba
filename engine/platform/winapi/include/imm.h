// The input-method manager: no input method runs on an idle US keyboard.
#pragma once

#include "windef.h"

BOOL ImmIsIME(HKL layout);
