// The keyboard state: GetKeyState and GetKeyboardState read what the calling thread retrieved,
// GetAsyncKeyState the devices now.
#include <cstring>

#include "message/thread_queue.h"
#include "user/device_state.h"
#include "user/key_state_bytes.h"
#include "winuser.h"

using namespace winapi::user;

SHORT GetKeyState(int virtual_key) {
  if (virtual_key < 0 || virtual_key > 0xFF) return 0;
  return key_state_word(current_queue()->key_state[virtual_key]);
}

SHORT GetAsyncKeyState(int virtual_key) {
  if (virtual_key < 0 || virtual_key > 0xFF) return 0;
  return (device_key_state(BYTE(virtual_key)) & 0x80) ? SHORT(0x8000) : 0;
}

BOOL GetKeyboardState(BYTE* state) {
  if (!state) return FALSE;
  std::memcpy(state, current_queue()->key_state, 256);
  return TRUE;
}

