// Key state arrays as GetKeyboardState shows them: 0x80 while a key is down, 0x01 while a
// toggle key is on. The physical state and each thread's retrieved state are such arrays.
#pragma once

#include "windef.h"

namespace winapi::user {

// The key without its side (VK_SHIFT for VK_LSHIFT and VK_RSHIFT, VK_CONTROL, VK_MENU), or the
// key itself.
BYTE sideless_key(BYTE vk);

// Records a key going down or up. Each press flips the toggle bit; a side's change also updates
// the key without side, which is down while either side is.
void record_key(BYTE* state, BYTE vk, bool down);

// The answer of GetKeyState for a state byte: negative while down, the low bit while toggled.
inline SHORT key_state_word(BYTE state) { return SHORT(((state & 0x80) ? 0xFF80 : 0) | (state & 0x01)); }

}  // namespace winapi::user
