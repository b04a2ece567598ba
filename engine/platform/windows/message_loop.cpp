// The message loop of a user-interface thread; its idle turn is the script runtime's pump: the
// thread's dispatcher, then pending script jobs. Before it waits, standard output's buffer
// (the console's lines) is written out, so that nothing printed waits with the loop.
#include <windows.h>

#include <cstdio>

#include "platform/windows/application.h"
#include "platform/windows/message_pump.h"
#include "xdomjs/runtime/idle_pump.h"

namespace mswin {

namespace {

constexpr DWORD loop_idle_wait_ms = 8;
constexpr DWORD loop_wake_mask = QS_ALLINPUT | QS_TOUCH | QS_POINTER;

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
      qjs::idle_pump();
      std::fflush(stdout);
      MsgWaitForMultipleObjects(0, nullptr, FALSE, loop_idle_wait_ms, loop_wake_mask);
      continue;
    }
    if (msg.message == WM_QUIT) return int(msg.wParam);
    dispatch_filtered(msg);
  }
}

void application::quit(int exit_code) { PostQuitMessage(exit_code); }

}  // namespace mswin
