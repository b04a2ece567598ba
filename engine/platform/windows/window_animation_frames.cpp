// The frame timer of a window's animations: asking for a frame arms a 10 ms window timer; each
// tick runs the view's frame entry, and the timer stops once there is nothing left to animate
// and no further frame was asked for.
#include "platform/windows/window.h"

namespace mswin {

bool window::request_animation_frame() {
  frame_requested = 1;
  if (animation_timer || !hwnd || is_destroying_window() || destroying) return true;
  animation_timer = SetTimer(hwnd, animation_timer_id, animation_frame_ms, window_timer_proc);
  return true;
}

void window::on_animation_timer() {
  tool::handle<html::view> keep(this);
  frame_requested = 0;
  check_visibility();
  if (has_animations() || frame_requested) return;
  if (hwnd) KillTimer(hwnd, animation_timer_id);
  animation_timer = 0;
}

}  // namespace mswin
