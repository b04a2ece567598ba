// Device events into input events. Key messages carry the repeat count 1, the scan code, the
// extended bit, Alt in the context bit, the previous state and the transition. Keys pressed and
// released while Alt is down (but not Control, which makes AltGr), F10, and Alt tapped alone
// are system keys. A press that a hot key takes makes WM_HOTKEY instead.
#include "message/device_input.h"

#include <initializer_list>

#include "message/input_queue.h"
#include "sysinfoapi.h"
#include "user/cursor_position.h"
#include "user/device_state.h"
#include "user/hot_keys.h"
#include "user/key_state_bytes.h"
#include "user/keyboard_layout.h"

namespace winapi::user {
namespace {

input_event event_of(input_event::kind what, LPARAM extra = next_input_extra_info()) {
  input_event e;
  e.what = what;
  e.pt = cursor_position();
  e.time = GetTickCount();
  e.extra = extra;
  return e;
}

// Shift, Control and Alt by side, as the scan code tells.
BYTE sided(UINT vk, UINT scan) {
  switch (vk) {
    case VK_SHIFT: return scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL: return scan == 0xE01D ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU: return scan == 0xE038 ? VK_RMENU : VK_LMENU;
    default: return BYTE(vk);
  }
}

LPARAM key_lparam(UINT scan, bool down, const key_change& change) {
  LPARAM bits = 1 | LPARAM(scan & 0xFF) << 16;
  if ((scan & 0xFF00) == 0xE000) bits |= LPARAM(1) << 24;
  if (change.alt) bits |= LPARAM(1) << 29;
  if (!down || change.was_down) bits |= LPARAM(1) << 30;
  if (!down) bits |= LPARAM(1) << 31;
  return bits;
}

}  // namespace

void mouse_moved(POINT screen) { mouse_moved(screen, next_input_extra_info()); }

void mouse_moved(POINT screen, LPARAM extra) {
  set_cursor_position(screen);
  input_event e = event_of(input_event::kind::mouse_move, extra);
  e.wparam = mouse_key_flags();
  queue_input(e);
}

void mouse_button_changed(UINT button, bool down) { mouse_button_changed(button, down, next_input_extra_info()); }

void mouse_button_changed(UINT button, bool down, LPARAM extra) {
  if (button < VK_LBUTTON || button > VK_XBUTTON2 || button == VK_CANCEL) return;
  change_device_key(BYTE(button), down);
  input_event e = event_of(input_event::kind::mouse_button, extra);
  e.key = BYTE(logical_button(button));
  e.down = down;
  e.wparam = mouse_key_flags();
  queue_input(e);
}

void wheel_turned(int delta, bool horizontal) {
  input_event e = event_of(input_event::kind::wheel);
  e.delta = short(delta);
  e.horizontal = horizontal;
  e.wparam = mouse_key_flags();
  queue_input(e);
}

void key_changed(UINT virtual_key, UINT scan_code, bool down) {
  virtual_key &= 0xFF;
  scan_code &= 0xFFFF;
  if (!virtual_key) virtual_key = virtual_key_of_scan_code(scan_code, device_key_state(VK_NUMLOCK) & 0x01);
  if (!scan_code)
    if (const layout_key* k = key_of_virtual_key(virtual_key)) scan_code = k->scan;
  BYTE key = sided(virtual_key, scan_code);
  if (key == VK_RCONTROL || key == VK_RMENU) scan_code |= 0xE000;
  if (key == VK_RSHIFT) scan_code = 0x36;
  key_change change = change_device_key(key, down);
  if (down && take_hot_key(sideless_key(key), change.was_down)) return;
  input_event e = event_of(input_event::kind::key);
  e.key = key;
  e.down = down;
  e.wparam = sideless_key(key);
  e.key_lparam = key_lparam(scan_code, down, change);
  e.system_key = e.wparam == VK_F10 || (change.alt && !change.control) || change.lone_alt_up;
  queue_input(e);
}

void character_typed(char16_t unit) {
  for (bool down : {true, false}) {
    input_event e = event_of(input_event::kind::key);
    e.down = down;
    e.wparam = VK_PACKET;
    e.key_lparam = 1 | LPARAM(unit) << 16 | (down ? 0 : LPARAM(3) << 30);
    queue_input(e);
  }
}

}  // namespace winapi::user
