// SetScrollInfo and GetScrollInfo of a window's frame scroll bars. Sums over the range are
// taken in 64 bits, since a range may span the whole of int.
#include <algorithm>

#include "base/last_error.h"
#include "user/window_object.h"
#include "winerror.h"

using namespace winapi::user;

namespace {

using bar_state = window::scroll_bar;

DWORD bar_style(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// Both ends count: 0 to 99 is 100 positions.
int64_t range_length(const bar_state& b) { return int64_t(b.max) - b.min + 1; }

// The position clamped to the range less the page.
int clamp_pos(const bar_state& b, int64_t pos) {
  // With max 99 and a page of 10 the last position is 90, where the page shows 90 to 99. A page of
  // 0 or 1 leaves max itself.
  int64_t last = int64_t(b.max) - std::max<int64_t>(int64_t(b.page) - 1, 0);
  // A range set without a page may be shorter than the page kept from before, which puts last
  // below min; std::clamp needs its bounds in order.
  return int(std::clamp<int64_t>(pos, b.min, std::max<int64_t>(last, b.min)));
}

// The order matters: the page is limited by the new range, and the position by both.
void apply(bar_state& b, const SCROLLINFO& in) {
  if (in.fMask & SIF_RANGE) {
    b.min = in.nMin;
    // A maximum below the minimum collapses the range to the single position nMin.
    b.max = std::max(in.nMin, in.nMax);
  }
  if (in.fMask & SIF_PAGE) b.page = UINT(std::min<int64_t>(in.nPage, range_length(b)));
  if (in.fMask & SIF_POS) b.pos = in.nPos;
  // Runs without SIF_POS too, since a new range or page can leave the old position outside.
  b.pos = clamp_pos(b, b.pos);
  // While the thumb is dragged, track belongs to the drag and must not jump to pos.
  if (!b.tracking) b.track = b.pos;
  b.set = true;
}

// Whether the bar has somewhere to scroll.
bool scrollable(const bar_state& b) { return int64_t(b.page) < range_length(b) && b.max > b.min; }

bool valid_bar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL) {
  if (!info || !valid_bar(bar)) return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  int pos;
  bool frame_changed = false;
  {
    // The lock ends with this block, before SetWindowPos, which can call the window procedure; w
    // and b must not be used after it.
    window_guard guard(window_lock());
    window* w = find_window_or_fail(hwnd);
    if (!w) return 0;
    bar_state& b = w->scroll[bar];
    apply(b, *info);
    pos = b.pos;
    // A call that sets only the position never shows or hides the bar.
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
      bool show = scrollable(b) || (info->fMask & SIF_DISABLENOSCROLL);
      DWORD style = show ? (w->style | bar_style(bar)) : (w->style & ~bar_style(bar));
      frame_changed = style != w->style;
      w->style = style;
    }
  }
  if (frame_changed)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  if (!info || !valid_bar(bar)) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w) return FALSE;
  const bar_state& b = w->scroll[bar];
  // A bar that was set once still answers after its style bit is gone.
  if (!b.set && !(w->style & bar_style(bar))) return winapi::fail(ERROR_NO_SCROLLBARS, FALSE);
  if (info->fMask & SIF_RANGE) {
    info->nMin = b.min;
    info->nMax = b.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = b.page;
  if (info->fMask & SIF_POS) info->nPos = b.pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = b.track;
  return TRUE;
}
