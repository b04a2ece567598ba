// Scroll-bar tracking: the bar's parts along its axis (two arrows as long as the bar is
// thick, the thumb sized by page over range) decide the request of a press; thumb positions
// map linearly between the track's ends and the range less the page, in 64 bits.
#include "user/scroll_tracking.h"

#include <algorithm>

#include "gdi/screen.h"
#include "user/capture_loop.h"
#include "user/non_client.h"
#include "user/window_object.h"

namespace winapi::user {

namespace {

constexpr int64_t minimum_thumb = 8;

struct bar_layout {
  int64_t track_start = 0, track_end = 0;  // between the arrows
  int64_t thumb_start = 0, thumb_end = 0;
  int64_t first = 0, last = 0;  // the positions the thumb moves through
};

int64_t along(POINT p, int bar) { return bar == SB_VERT ? p.y : p.x; }

// a * b / c without overflow: the range may span all of int and the page all of UINT.
int64_t scaled(int64_t a, int64_t b, int64_t c) { return c ? int64_t(__int128(a) * b / c) : 0; }

// Under the lock: the bar's parts in screen coordinates along its axis.
bool lay_out(const window& w, int bar, bar_layout& out) {
  RECT r = scroll_bar_rect(w, bar);
  if (r.right <= r.left) return false;
  const window::scroll_bar& b = w.scroll[bar];
  int64_t thickness = bar == SB_VERT ? r.right - r.left : r.bottom - r.top;
  int64_t start = bar == SB_VERT ? r.top : r.left, end = bar == SB_VERT ? r.bottom : r.right;
  out.track_start = start + thickness;
  out.track_end = std::max(out.track_start, end - thickness);
  int64_t track = out.track_end - out.track_start, range = int64_t(b.max) - b.min + 1;
  int64_t thumb = std::min(std::max(b.page ? scaled(track, b.page, range) : minimum_thumb, minimum_thumb), track);
  out.first = b.min;
  out.last = std::max<int64_t>(b.min, int64_t(b.max) - std::max<int64_t>(int64_t(b.page) - 1, 0));
  int64_t span = std::max<int64_t>(out.last - out.first, 1);
  out.thumb_start = out.track_start + scaled(track - thumb, int64_t(b.pos) - out.first, span);
  out.thumb_end = out.thumb_start + thumb;
  return true;
}

// The thumb's position for its leading edge at the coordinate.
int position_at(const bar_layout& l, int64_t edge) {
  int64_t room = std::max<int64_t>(l.track_end - l.track_start - (l.thumb_end - l.thumb_start), 1);
  int64_t offset = std::clamp<int64_t>(edge - l.track_start, 0, room);
  return int(l.first + scaled(l.last - l.first, offset, room));
}

void send_request(HWND hwnd, int bar, int code, int position) {
  SendMessageW(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, WORD(position)), 0);
}

// The thumb held at the position while tracking, or back at the bar's position.
void set_track(HWND hwnd, int bar, bool tracking, int position = 0) {
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  if (!w) return;
  window::scroll_bar& b = w->scroll[bar];
  b.tracking = tracking;
  b.track = tracking ? position : b.pos;
}

void follow_thumb(HWND hwnd, int bar, const bar_layout& l, int64_t grab) {
  int position = position_at(l, l.thumb_start);
  run_capture_loop(hwnd, [&](const MSG& msg) {
    if (msg.message == WM_MOUSEMOVE) {
      position = position_at(l, along(msg.pt, bar) - grab);
      set_track(hwnd, bar, true, position);
      send_request(hwnd, bar, SB_THUMBTRACK, position);
      return capture_step::go_on;
    }
    if (primary_button_up(msg.message)) {
      send_request(hwnd, bar, SB_THUMBPOSITION, position);
      return capture_step::stop;
    }
    return capture_step::pass;
  });
}

}  // namespace

LRESULT track_scroll_bar(HWND hwnd, int bar, POINT at) {
  bar_layout l;
  {
    window_guard guard(window_lock());
    window* w = find_window(hwnd);
    if (!w || !lay_out(*w, bar, l)) return 0;
  }
  int64_t p = along(at, bar);
  if (p >= l.thumb_start && p < l.thumb_end) {
    follow_thumb(hwnd, bar, l, p - l.thumb_start);
  } else {
    int code = p < l.track_start ? SB_LINEUP : p >= l.track_end ? SB_LINEDOWN : p < l.thumb_start ? SB_PAGEUP : SB_PAGEDOWN;
    send_request(hwnd, bar, code, 0);
    run_capture_loop(hwnd, [](const MSG& msg) {
      return primary_button_up(msg.message) ? capture_step::stop : capture_step::pass;
    });
  }
  set_track(hwnd, bar, false);
  send_request(hwnd, bar, SB_ENDSCROLL, 0);
  return 0;
}

}  // namespace winapi::user
