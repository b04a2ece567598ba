// The two displays.
#pragma once

#include "display/display.h"

namespace winapi::display {

display& null_display();
// Starts its display thread on first use.
display& sdl_display();

}  // namespace winapi::display
