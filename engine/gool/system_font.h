// The fonts of the system's non-client metrics by name: "system-caption", "system-menu",
// "system-status", and the message font for "system" and every other name.
#pragma once

#include "gool/application.h"
#include "tool/text/slice.h"

namespace gool {

// False when the system does not answer its metrics. The application's named lookup.
bool read_system_font(tool::wchars name, application::named_system_font& out);

}  // namespace gool
