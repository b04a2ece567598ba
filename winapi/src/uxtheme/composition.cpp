// IsCompositionActive of "uxtheme.dll": on, unless a test turns it off.
#include "user/system_settings.h"
#include "uxtheme.h"

BOOL IsCompositionActive() { return winapi::user::composition_active() ? TRUE : FALSE; }
