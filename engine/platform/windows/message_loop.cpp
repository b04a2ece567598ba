// The message loop of a user-interface thread and its idle turn. Until the script runtime adds
// its jobs, the idle turn pumps the thread's dispatcher while work remains.
#include <windows.h>

#include "platform/windows/application.h"
#include "platform/windows/message_pump.h"
#include "tool/async/dispatch.h"

namespace mswin {

namespace {

constexpr DWORD loop_idle_wait_ms = 8;
constexpr DWORD loop_wake_mask = QS_ALLINPUT | QS_TOUCH | QS_POINTER;
constexpr int loop_idle_passes = 16;

void loop_idle_turn() {
  tool::async::dispatch* d = tool::async::dispatch::current();
  for (int pass = 0; pass < loop_idle_passes && d->pump(); ++pass) {
  }
}

}  // namespace

bool dispatch_filtered(MSG& msg) {
  if (CallMsgFilterW(&msg, 0)) return false;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
  return true;
}

int application::run_message_loop() {
  MSG msg;
  for (;;) {
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      loop_idle_turn();
      MsgWaitForMultipleObjects(0, nullptr, FALSE, loop_idle_wait_ms, loop_wake_mask);
      continue;
    }
    if (msg.message == WM_QUIT) return int(msg.wParam);
    dispatch_filtered(msg);
  }
}

void application::quit(int exit_code) { PostQuitMessage(exit_code); }

}  // namespace mswin
