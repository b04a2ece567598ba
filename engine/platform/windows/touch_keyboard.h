// The system touch keyboard: shown when the focus moves to an element that takes text input
// on a machine with a touch screen and no hardware keyboard, closed when it moves away.
#pragma once

#include "tool/text/string.h"

namespace mswin {

// False before Windows 8, with a hardware keyboard, or when the keyboard's program cannot be
// started.
bool show_touch_keyboard();
void close_touch_keyboard();
// True without an integrated touch screen; otherwise whether a keyboard device is an ACPI or
// HID keyboard.
bool has_hardware_keyboard();
// The registered path of the keyboard's program; empty when it cannot be read.
tool::ustring read_touch_keyboard_path();

}  // namespace mswin
