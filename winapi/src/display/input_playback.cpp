// Input of a headless script goes through the device entry points, so it reaches the window
// under the point (or the foreground window for keys and compositions) exactly as a user's
// would.
#include "display/input_playback.h"

#include "display/sdl_text_input.h"
#include "message/device_input.h"
#include "user/cursor_position.h"

namespace winapi::display {
namespace {

void move_to(HWND window, POINT client) {
  POINT screen = client;
  ClientToScreen(window, &screen);
  POINT now = user::cursor_position();
  if (now.x != screen.x || now.y != screen.y) user::mouse_moved(screen);
}

constexpr struct {
  int bit;
  UINT key;
} modifier_keys[] = {{input_step::ctrl, VK_CONTROL}, {input_step::shift, VK_SHIFT}, {input_step::alt, VK_MENU}};

void click(HWND window, POINT at, UINT button, int times) {
  move_to(window, at);
  for (int i = 0; i < times; ++i) {
    user::mouse_button_changed(button, true);
    user::mouse_button_changed(button, false);
  }
}

void hold_modifiers(int modifiers, bool down) {
  for (const auto& m : modifier_keys)
    if (modifiers & m.bit) user::key_changed(m.key, 0, down);
}

}  // namespace

void play_input_step(HWND window, const input_step& step) {
  hold_modifiers(step.modifiers, true);
  switch (step.what) {
    case input_step::kind::move: move_to(window, step.at); break;
    case input_step::kind::click: click(window, step.at, VK_LBUTTON, 1); break;
    case input_step::kind::rclick: click(window, step.at, VK_RBUTTON, 1); break;
    case input_step::kind::dblclick: click(window, step.at, VK_LBUTTON, 2); break;
    case input_step::kind::wheel:
      move_to(window, step.at);
      user::wheel_turned(step.amount * WHEEL_DELTA, false);
      break;
    case input_step::kind::key:
      user::key_changed(UINT(step.amount), 0, true);
      user::key_changed(UINT(step.amount), 0, false);
      break;
    case input_step::kind::compose:
      // Unconverted input with the caret after it, as an input method shows typing so far.
      text_editing(step.name, step.amount, 0);
      break;
    case input_step::kind::wait:
    case input_step::kind::snap:
    case input_step::kind::freeze:
    case input_step::kind::window:
    case input_step::kind::choose: break;
  }
}

void release_modifiers(const input_step& step) { hold_modifiers(step.modifiers, false); }

}  // namespace winapi::display
