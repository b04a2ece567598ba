// TranslateMessage: a key press posts the character its key types with the thread's key state,
// ahead of the messages waiting, so that it is retrieved right after its key.
#include "message/delivery.h"
#include "message/thread_queue.h"
#include "user/keyboard_layout.h"

using namespace winapi::user;

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  UINT m = msg->message;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_KEYUP && m != WM_SYSKEYUP) return FALSE;
  if (m == WM_KEYUP || m == WM_SYSKEYUP) return TRUE;
  UINT vk = UINT(msg->wParam);
  char16_t ch = vk == VK_PACKET ? char16_t(HIWORD(msg->lParam)) : character_of_key(vk, current_queue()->key_state);
  if (ch) post_message(msg->hwnd, m == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, ch, msg->lParam, true);
  return TRUE;
}
