// Playing a step of a headless input script as device input, the way the testing API and the
// sdl display feed the window manager.
#pragma once

#include "display/input_script.h"

namespace winapi::display {

// Moves, clicks, presses a key or turns the wheel at the step's point in the window's client
// area, or composes the step's text in the focus window; waits, snaps and window choices are not
// input and do nothing here.
void play_input_step(HWND window, const input_step& step);
// Lets go of the modifiers a key or click step pressed: called once the window handled the key, as a
// user lets go of Ctrl after the C it held down for, so that readers of the devices' state see
// them held while the key is handled.
void release_modifiers(const input_step& step);

}  // namespace winapi::display
