// Keyboard layouts by thread: what the user switched the thread's keyboard to.
#include "message/thread_queue.h"
#include "winuser.h"

HKL GetKeyboardLayout(DWORD thread_id) {
  std::shared_ptr<winapi::user::thread_queue> q =
      thread_id ? winapi::user::find_queue(thread_id) : winapi::user::current_queue();
  return q ? reinterpret_cast<HKL>(q->keyboard_layout.load()) : nullptr;
}
