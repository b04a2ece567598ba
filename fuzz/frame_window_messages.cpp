// Fuzzes the engine's windows on the null display: random message sequences with random
// parameters (registered messages included; messages that carry a pointer get a valid
// structure) into a Direct2D frame window and a child-class window inside it, with view timers
// firing on the manual clock, paints, failing EndDraws, and work posted to the view from a
// second thread. Any message is answered or left to DefWindowProcW; nothing may crash or hang.
#include <atomic>
#include <thread>

#include "fuzz_bytes.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "platform/windows/window_classes.h"
#include "winapi_testing.h"
#include "window_message_picks.h"

namespace {

using input = fuzz_bytes;

// The handle keeps the window object alive after its HWND is gone, so a null get_hwnd() is how a
// step learns that the frame was destroyed. The child is a bare HWND that goes stale when its
// parent dies.
struct frame_set {
  tool::handle<d2d::frame_window> frame;
  HWND child = nullptr;
};

// The limit keeps the loop finite: a handler may post a new message for each one it gets, and a
// window left invalid yields WM_PAINT again and again.
void frame_pump(int limit) {
  MSG msg;
  for (int i = 0; i < limit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void frame_open(frame_set& s) {
  s.frame = new d2d::frame_window(mswin::frame_window_params({0, 0, 160, 90}, true));
  s.frame->create_window();
  HWND hwnd = s.frame->get_hwnd();
  if (!hwnd) return;
  ShowWindow(hwnd, SW_SHOW);
  s.child = CreateWindowExW(0, mswin::child_class_name, u"", WS_CHILD | WS_VISIBLE, 10, 10, 60, 40, hwnd, nullptr,
                            nullptr, nullptr);
}

// Half of the picks come from the known messages, a quarter are raw 16-bit numbers and a quarter
// registered messages. A first byte of 6 gives 6 % 4 = 2, a known message.
UINT frame_pick_message(input& in) {
  const mswin::registered_messages& m = mswin::messages();
  switch (in.small(4)) {
    case 0: return in.word() & 0xFFFF;
    case 1: return in.small(3) == 0 ? m.whois : in.small(2) ? m.idle : m.tray_callback;
    default: return known_messages[size_t(in.small(int(known_message_count)))];
  }
}

void frame_operation(input& in, frame_set& s, pointed& p, HDC dc) {
  HWND frame = s.frame ? s.frame->get_hwnd() : nullptr;
  // After a step that destroyed the frame, the next one is spent on opening another, so later
  // steps have a target again.
  if (!frame) {
    frame_open(s);
    return;
  }
  HWND target = in.small(3) == 0 && IsWindow(s.child) ? s.child : frame;
  switch (in.small(10)) {
    case 0: case 1: case 2: case 3: {
      UINT message = frame_pick_message(in);
      WPARAM w = in.word();
      LPARAM l = LPARAM(int32_t(in.word()));
      point_at_structures(message, w, l, p, dc, mswin::messages().whois);
      // A sent message is handled before the call returns; a posted one waits for a later pump.
      if (in.small(2)) SendMessageW(target, message, w, l);
      else PostMessageW(target, message, w, l);
      break;
    }
    case 4: winapi_testing::advance_clock(in.word() % 50); break;
    case 5: frame_pump(64); break;
    case 6: {
      // Dividing by 64 gives coordinates from -512 to 511, so rectangles may lie outside the
      // window or be inverted.
      RECT r{int16_t(in.word()) / 64, int16_t(in.word()) / 64, int16_t(in.word()) / 64, int16_t(in.word()) / 64};
      InvalidateRect(target, in.small(2) ? &r : nullptr, FALSE);
      // Set before UpdateWindow, so that the paint it causes can meet the failure.
      if (in.small(3) == 0) winapi_testing::fail_next_end_draw(in.small(2) ? D2DERR_RECREATE_TARGET : E_FAIL);
      UpdateWindow(target);
      break;
    }
    case 7:
      if (in.small(2)) s.frame->set_element_timer(nullptr, in.word() % 40, in.small(4), in.small(8));
      else s.frame->kill_element_timer(nullptr, in.small(4), in.small(8));
      break;
    case 8: {
      int count = in.small(200);
      tool::handle<d2d::frame_window> keep = s.frame;
      std::thread other([keep, count] {
        for (int i = 0; i < count; ++i) keep->call([] {}, false);
      });
      // This thread pumps nothing while it waits here, so a call that waited for it would hang.
      other.join();
      break;
    }
    case 9:
      if (in.small(4) == 0) DestroyWindow(frame);
      else SetWindowPos(frame, nullptr, 0, 0, in.small(255), in.small(255), SWP_NOMOVE | SWP_NOZORDER);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    winapi_testing::use_manual_clock(true);
    return mswin::application::instance() != nullptr;
  }();
  if (!ready) return 0;
  // Static because posted messages may carry pointers into it until a later pump.
  static pointed structures;
  input in{data, std::min<size_t>(size, 4096)};
  fuzz_dc target;
  HDC dc = target.dc;
  frame_set s;
  frame_open(s);
  while (in.more()) frame_operation(in, s, structures, dc);
  // Timers are set to at most 39 ms, so 50 ms makes those still running due before the window
  // goes.
  winapi_testing::advance_clock(50);
  frame_pump(256);
  if (s.frame && s.frame->get_hwnd()) DestroyWindow(s.frame->get_hwnd());
  s.frame.reset();
  frame_pump(256);
  MSG msg;
  // Drops what the bounded pumps left, so that no message reaches the next run.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  // A failure that no EndDraw has used up would otherwise carry over into the next run.
  winapi_testing::fail_next_end_draw(S_OK);
  return 0;
}
