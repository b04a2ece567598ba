// The message queue of a thread: posted messages, injected input, messages sent from other
// threads, the quit request and the thread's timers. Lock order: the window lock, then a
// queue's lock; never the other way round.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "message/input_event.h"
#include "message/timer_table.h"
#include "synchapi.h"
#include "winuser.h"

namespace winapi::user {

struct thread_queue;

// A message sent from another thread; it lives on the sender's stack until `done`.
struct sent_message {
  HWND hwnd;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  LRESULT result = 0;
  bool done = false;  // under the sender queue's lock
  std::shared_ptr<thread_queue> sender;
};

struct thread_queue {
  DWORD thread_id = 0;
  std::mutex lock;
  std::condition_variable wake;
  std::deque<MSG> posted;
  // Mouse and key input in arrival order; it comes after posted messages.
  std::deque<input_event> input;
  uint64_t input_serial = 0;
  std::deque<sent_message*> sends;
  bool quit = false;
  int quit_code = 0;
  // QS_* bits of what arrived since the queue was last read.
  DWORD changed = 0;
  timer_table timers;
  bool alive = true;
  // The thread's windows in creation order; guarded by the window lock.
  std::vector<HWND> windows;
  // The thread's active window and keyboard focus; guarded by the window lock.
  HWND active = nullptr;
  HWND focus = nullptr;
  // Activation changes other threads asked of this one, served when it retrieves messages.
  struct activation_request {
    enum class change : uint8_t { activate, deactivate, leave_application, return_to_application, recheck };
    change what;
    HWND hwnd;
  };
  std::vector<activation_request> activation_requests;
  // The key state of the input this thread retrieved (GetKeyState); its own thread only.
  BYTE key_state[256] = {};
  // The thread's keyboard layout (GetKeyboardLayout): the US one until the user switches.
  std::atomic<uintptr_t> keyboard_layout{0x04090409};

  // Under `lock`: records an arrival and wakes a waiting thread.
  void notify(DWORD bits) {
    changed |= bits;
    wake.notify_all();
  }
  // Under `lock`: the thread is to leave its message loop with the code, as PostQuitMessage
  // asks of the calling thread.
  void ask_to_quit(int code) {
    quit = true;
    quit_code = code;
    notify(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
  }
};

// The calling thread's queue, made on first use; it ends with the thread, destroying the
// thread's remaining windows and answering 0 to messages still sent to it.
std::shared_ptr<thread_queue> current_queue();
// The queue of a thread, or null when the thread has none.
std::shared_ptr<thread_queue> find_queue(DWORD thread_id);
// Wakes every queue (the manual clock moved, so timers may be due).
void wake_all_queues();

// Delivers the messages other threads sent to this thread.
void answer_sent_messages(thread_queue& q);

// Waits until something of the mask arrived since the queue was last read, a sent message is
// waiting or a timer is due; false when the time ran out (INFINITE waits for ever).
bool wait_for_messages(thread_queue& q, DWORD mask, DWORD milliseconds);

// What the thread retrieved last, for GetMessageTime, GetMessagePos and GetMessageExtraInfo,
// and how the message it is handling was sent, for InSendMessageEx.
struct thread_message_state {
  DWORD time = 0;
  POINT pos{};
  LPARAM extra_info = 0;
  DWORD send_kind = ISMEX_NOSEND;
};
thread_message_state& message_state();

}  // namespace winapi::user
