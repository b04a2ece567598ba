// The accessibility events of NotifyWinEvent: kept for the tests, and told to the listeners
// the accessibility bridge registers (on the notifying thread, without locks held).
#pragma once

#include <functional>
#include <vector>

#include "windef.h"

namespace winapi::oleacc {

struct win_event {
  DWORD event;
  HWND hwnd;
  LONG object_id;
  LONG child_id;
};

std::vector<win_event> win_events();
void clear_win_events();
// A listener for every event from now on; the answer removes it.
int listen_to_win_events(std::function<void(const win_event&)> listener);
void stop_listening_to_win_events(int listener);

}  // namespace winapi::oleacc
