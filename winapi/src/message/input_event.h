// One event of the mouse, the keyboard or an input method as it waits in the queue of the
// thread that receives it. It stays raw until that thread retrieves messages: hit testing sends WM_NCHITTEST, so
// it is the receiving thread that cooks the event into its message.
#pragma once

#include <cstdint>
#include <memory>

#include "winuser.h"

namespace winapi::imm {
struct ime_step;
}

namespace winapi::user {

struct input_event {
  enum class kind : uint8_t { mouse_move, mouse_button, wheel, key, ime };
  enum class stage : uint8_t { raw, cooking, cooked };

  kind what = kind::mouse_move;
  stage state = stage::raw;
  uint8_t hops = 0;            // times it was passed on to another thread
  bool down = false;           // buttons and keys
  bool horizontal = false;     // the wheel
  bool captured = false;       // cooked for the window holding the capture
  BYTE key = 0;                // the logical button (VK_LBUTTON ...), or the key with its side
  short delta = 0;             // the wheel's movement
  WPARAM wparam = 0;           // MK_* flags of mouse input; the virtual key of key input
  LPARAM key_lparam = 0;       // the lParam of key messages
  bool system_key = false;     // a WM_SYSKEY* message (Alt held, or F10)
  POINT pt{};                  // the cursor on the screen
  DWORD time = 0;
  LPARAM extra = 0;
  uint64_t serial = 0;         // names it while its queue changes around it
  uint32_t posted_ahead = 0;   // posted messages that were waiting when it arrived
  uint32_t passed_over = 0;    // posted messages that arrived later and were taken first
  MSG msg{};                   // once cooked
  LRESULT hit = HTCLIENT;      // once cooked: the hit-test code of a mouse message
  std::shared_ptr<const imm::ime_step> ime;  // what an input method did
};

}  // namespace winapi::user
