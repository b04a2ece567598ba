// The tracking loop shared by the move loop and scroll-bar tracking.
#include "user/capture_loop.h"

namespace winapi::user {

// Pumps the thread's messages through the tracker while hwnd keeps the capture; when SetCapture is
// refused, the loop condition fails at once.
void run_capture_loop(HWND hwnd, const std::function<capture_step(const MSG&)>& track) {
  SetCapture(hwnd);
  MSG msg;
  while (IsWindow(hwnd) && GetCapture() == hwnd) {
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    capture_step step = track(msg);
    if (step == capture_step::stop) break;
    if (step == capture_step::pass) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // A capture that has moved to another window is left to its new holder.
  if (GetCapture() == hwnd) ReleaseCapture();
}

bool primary_button_up(UINT message) {
  return message == (GetSystemMetrics(SM_SWAPBUTTON) ? WM_RBUTTONUP : WM_LBUTTONUP);
}

}  // namespace winapi::user
