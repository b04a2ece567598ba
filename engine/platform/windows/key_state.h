// The keyboard state flags and key codes that the dispatcher hands to the view.
#pragma once

#include <windows.h>

#include <cstdint>

namespace mswin {

// Flags: 0x01 Control, 0x02 Shift, 0x04 Alt, 0x08 right Shift, 0x10 a Windows key, 0x20 the
// message's extended-key bit, 0x40 input from touch or pen. The synchronous form leaves out
// the last two.
uint32_t get_key_state_async(LPARAM lparam);
uint32_t get_key_state();
// The engine key code of a virtual key, left and right Shift, Control and Alt told apart;
// 0 for keys without one.
int16_t map_key_code(UINT virtual_key, LPARAM lparam);
}  // namespace mswin
