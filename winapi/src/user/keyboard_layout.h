// The US keyboard layout: virtual keys, scan codes (set 1, with 0xE0 before extended keys) and
// the characters the keys type.
#pragma once

#include "windef.h"

namespace winapi::user {

struct layout_key {
  BYTE vk;
  WORD scan;          // 0xE0xx for extended keys
  char16_t ch;        // what the key types alone (letters in capitals); 0 for none
  char16_t shifted;   // with Shift, where that differs
};

// The key of a virtual key (the sides of Shift, Control and Alt included); null when the
// layout has none.
const layout_key* key_of_virtual_key(UINT vk);

// The virtual key of a scan code with its side told apart (VK_LSHIFT, VK_RCONTROL ...); keypad
// keys give their digits while Num Lock is on and their navigation keys otherwise. 0 for a scan
// code the layout does not know.
UINT virtual_key_of_scan_code(UINT scan, bool num_lock);

// The character a key types with a key state (Shift, Control, Alt, Caps Lock), as
// TranslateMessage gives it; 0 for none.
char16_t character_of_key(UINT vk, const BYTE* key_state);

}  // namespace winapi::user
