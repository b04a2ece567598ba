// The window frame's scroll bars for the document root: ranges and positions set from layout,
// and the bars' requests turned into scroll records for the root.
#include <cstdlib>

#include "html/dom/element.h"
#include "html/view/event_scroll.h"
#include "platform/windows/window.h"

namespace mswin {

namespace {

// Restores a flag of the window on every exit.
template <class T>
struct flag_scope {
  T& flag;
  T before;
  explicit flag_scope(T& f) : flag(f), before(f) { flag = 1; }
  ~flag_scope() { flag = before; }
};

gool::size client_extent(HWND hwnd) {
  RECT c{};
  GetClientRect(hwnd, &c);
  return {std::abs(c.right - c.left), std::abs(c.bottom - c.top)};
}

bool read_scroll_info(HWND hwnd, int bar, UINT mask, SCROLLINFO& si) {
  si = {sizeof si, mask, 0, 0, 0, 0, 0};
  return GetScrollInfo(hwnd, bar, &si) != FALSE;
}

// The scroll record's command for a bar request; -1 for requests that make none.
int scroll_command_of(WORD request) {
  switch (request) {
    case SB_LINEUP: return html::event_scroll::step_back;
    case SB_LINEDOWN: return html::event_scroll::step_forward;
    case SB_PAGEUP: return html::event_scroll::page_back;
    case SB_PAGEDOWN: return html::event_scroll::page_forward;
    // The thumb asks for its place: a "scrolled" notification would leave the document where
    // it is, since the element's own handling takes notifications as news, not requests.
    case SB_THUMBTRACK: return html::event_scroll::to_position;
    case SB_TOP: return html::event_scroll::to_start;
    case SB_BOTTOM: return html::event_scroll::to_end;
    default: return -1;
  }
}

}  // namespace

bool window::set_scrollbar(int bar, int32_t minimum, int32_t maximum, bool always_show, gool::size& client) {
  flag_scope<uint8_t> updating(scrollbar_updating);
  gool::size before = client_extent(hwnd);
  SCROLLINFO si{sizeof si, UINT(SIF_RANGE | SIF_PAGE | (always_show ? SIF_DISABLENOSCROLL : 0)), 0, 0, 0, 0, 0};
  bool collapsed = before.width <= 1 || before.height <= 1;
  if (!collapsed) {
    si.nMin = minimum;
    si.nMax = maximum;
    si.nPage = UINT(bar == SB_HORZ ? before.width : before.height);
  }
  SetScrollInfo(hwnd, bar, &si, collapsed ? FALSE : TRUE);
  client = client_extent(hwnd);
  return bar == SB_HORZ ? client.height != before.height : client.width != before.width;
}

bool window::set_hscrollbar(int32_t minimum, int32_t maximum, bool always_show, gool::size& client) {
  return set_scrollbar(SB_HORZ, minimum, maximum, always_show, client);
}

bool window::set_vscrollbar(int32_t minimum, int32_t maximum, bool always_show, gool::size& client) {
  return set_scrollbar(SB_VERT, minimum, maximum, always_show, client);
}

void window::get_scroll_pos(gool::point& out) {
  SCROLLINFO si;
  if (read_scroll_info(hwnd, SB_HORZ, SIF_POS, si)) out.x = si.nPos;
  if (read_scroll_info(hwnd, SB_VERT, SIF_POS, si)) out.y = si.nPos;
}

// A change of either position lays the root out again, back to 0 included.
bool window::set_scroll_pos(gool::point p) {
  gool::point before{};
  get_scroll_pos(before);
  SCROLLINFO v{sizeof v, SIF_POS, 0, 0, 0, p.y, 0}, h{sizeof h, SIF_POS, 0, 0, 0, p.x, 0};
  gool::point now{SetScrollInfo(hwnd, SB_HORZ, &h, TRUE), SetScrollInfo(hwnd, SB_VERT, &v, TRUE)};
  if (now.x == before.x && now.y == before.y) return false;
  flag_scope<int32_t> updating(scroll_pos_updating);
  if (html::element* root = get_root_element()) {
    html::element_handle hold(root);
    root->layout_as_root(this, get_client_size());
    update_rect({});
    move_child_windows();
  }
  return true;
}

bool window::get_hscroll_info(bool& scrollable) { return read_scrollable(SB_HORZ, scrollable); }
bool window::get_vscroll_info(bool& scrollable) { return read_scrollable(SB_VERT, scrollable); }

bool window::read_scrollable(int bar, bool& scrollable) {
  SCROLLINFO si;
  if (!read_scroll_info(hwnd, bar, SIF_PAGE | SIF_RANGE, si)) return false;
  scrollable = int64_t(int32_t(si.nPage)) < int64_t(si.nMax) - si.nMin;
  return true;
}

bool window::on_scroll_message(bool vertical, WPARAM wparam) {
  int command = scroll_command_of(LOWORD(wparam));
  html::element* root = get_root_element();
  if (command < 0 || !root) return false;
  int position = HIWORD(wparam);
  SCROLLINFO si;
  if (LOWORD(wparam) == SB_THUMBTRACK) position = read_scroll_info(hwnd, vertical ? SB_VERT : SB_HORZ, SIF_TRACKPOS, si) ? si.nTrackPos : 0;
  html::element_handle hold(root);
  tool::handle<html::event_scroll> e(new html::event_scroll(root, command));
  e->scroll_command = command;
  e->position = position;
  e->scroll_flag = vertical ? 1 : 0;
  return root->handle_key_scrolling(this, *e);
}

}  // namespace mswin
