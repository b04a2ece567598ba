// The devices as they are now: the keys and mouse buttons that are physically down or toggled
// (GetAsyncKeyState), whether the mouse's buttons are swapped, and the extra information that
// the next input carries (GetMessageExtraInfo).
#pragma once

#include "winuser.h"

namespace winapi::user {

struct key_change {
  bool was_down;  // the key was down before: a press is then a repeat
  // Alt and Control after the change.
  bool alt;
  bool control;
  // Alt going up with no other key pressed since it went down, which is a system key.
  bool lone_alt_up;
};
// Records a physical key or mouse button (VK_LBUTTON ... VK_XBUTTON2) going down or up; the
// sides of Shift, Control and Alt are given as VK_LSHIFT ... VK_RMENU.
key_change change_device_key(BYTE vk, bool down);
BYTE device_key_state(BYTE vk);

// The MK_* flags of a mouse message now: the buttons as messages name them (swapped when the
// buttons are), Shift and Control.
WPARAM mouse_key_flags();

// The logical button of a physical one: left and right change places while swapped.
UINT logical_button(UINT physical_button);
bool buttons_swapped();
void set_buttons_swapped(bool swapped);

LPARAM next_input_extra_info();
void set_next_input_extra_info(LPARAM extra);

// Every key and button up, nothing toggled, no swap, no extra information.
void reset_device_state();

}  // namespace winapi::user
