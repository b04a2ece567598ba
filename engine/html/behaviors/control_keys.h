// The engine key codes and modifier bits the controls read from key records.
#pragma once

namespace html::behavior::keys {

enum code : int {
  escape = 256, space = 32, enter = 257, backspace = 259, del = 261, right = 262, left = 263, down = 264, up = 265, page_up = 266,
  page_down = 267, home = 268, end = 269, keypad_enter = 335, left_shift = 340, right_shift = 344,
};
enum modifier : int { ctrl = 0x1, shift = 0x2, alt = 0x4 };

}  // namespace html::behavior::keys
