// Contacts of touch screens and touchpads as the devices report them (the testing API, the sdl
// display's finger events): each contact keeps its type and the window it went down on, which
// gets its pointer messages until it goes up.
#pragma once

#include "winuser.h"

namespace winapi::user {

enum class contact_phase { down, moved, up };

void pointer_changed(UINT32 id, POINTER_INPUT_TYPE type, POINT screen, contact_phase phase);
// Where a contact that is down is now; false for an unknown contact.
bool pointer_position(UINT32 id, POINT& screen);

}  // namespace winapi::user
