// Key input at retrieval: the message goes to the thread's focus window or, without one, to
// its active window as a WM_SYSKEY* message; disabled windows get none. Retrieving it moves
// the thread's key state, which GetKeyState and TranslateMessage read.
#include "message/input_cooking.h"
#include "message/thread_queue.h"
#include "user/key_state_bytes.h"
#include "user/window_object.h"

namespace winapi::user {

cooking_outcome cook_key(input_event& e, const thread_queue& me) {
  HWND target;
  bool system = e.system_key;
  {
    window_guard guard(window_lock());
    target = me.focus && find_window(me.focus) ? me.focus : nullptr;
    if (!target) {
      target = me.active && find_window(me.active) ? me.active : nullptr;
      system = true;
    }
    window* w = target ? find_window(target) : nullptr;
    if (!w || !really_enabled(*w)) return {};
  }
  UINT message = e.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  e.msg = {target, message, e.wparam, e.key_lparam, e.time, e.pt};
  return {cooking_outcome::verdict::message, nullptr};
}

void retrieve_key(const input_event& e, thread_queue& me) {
  if (e.key) record_key(me.key_state, e.key, e.down);
}

}  // namespace winapi::user
