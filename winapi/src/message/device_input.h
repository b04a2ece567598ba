// Input as the devices produce it, from the testing API's injection and the sdl display's
// events: the device state changes at once (GetAsyncKeyState, GetCursorPos) and each event waits
// in the queue of the thread that receives it, stamped with the tick count.
#pragma once

#include "winuser.h"

namespace winapi::user {

// Mouse input carries the extra information set for the device (set_next_input_extra_info), or
// the one given.
void mouse_moved(POINT screen);
void mouse_moved(POINT screen, LPARAM extra);
// A physical button (VK_LBUTTON ... VK_XBUTTON2) at the cursor; swapped buttons change the
// message, not the physical state.
void mouse_button_changed(UINT button, bool down);
void mouse_button_changed(UINT button, bool down, LPARAM extra);
// One notch is WHEEL_DELTA; positive turns away from the user, or to the right.
void wheel_turned(int delta, bool horizontal);
// A key by its virtual key, its scan code (0xE0 prefix for extended keys) or both; the one not
// given (0) comes from the US layout. Unknown keys pass through as given. Pressing a key that
// is down repeats it.
void key_changed(UINT virtual_key, UINT scan_code, bool down);
// A character typed without a key (VK_PACKET).
void character_typed(char16_t unit);

}  // namespace winapi::user
