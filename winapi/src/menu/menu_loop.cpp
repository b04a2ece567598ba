// The menu loop: the open sub-menus are windows painted by the loop; the capture brings the
// pointer's messages to the loop wherever they happen.
#include "menu/menu_loop.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "display/backing_image.h"
#include "gdi/screen.h"
#include "menu/menu_drawing.h"
#include "menu/menu_messages.h"
#include "user/capture_loop.h"
#include "user/non_client.h"
#include "user/window_object.h"

namespace winapi::menu {
namespace {

constexpr char16_t popup_class[] = u"#32768";

// The window is not destroyed with this struct; close_from does that before dropping the entry.
struct open_popup {
  HMENU menu = nullptr;
  HWND window = nullptr;
  POINT origin{};  // screen
  menu_layout layout;
  int hot = -1;
};

// One run of the loop. popups[0] hangs from the bar and each further one from an item of the one
// before it, so a level is an index into the vector.
struct loop_state {
  HWND owner = nullptr;
  RECT bar_box{};  // screen
  menu_layout bar;
  UINT dpi = 96;
  int open = -1;
  std::vector<open_popup> popups;
  // Null means nothing was chosen; `chosen` cannot tell that, as its 0 is also the starting value.
  HMENU holder = nullptr;  // of the chosen item
  UINT chosen = 0;
};

// Where the pointer is: over a sub-menu (its level), over the bar (-1) or outside (-2).
struct spot {
  int level = -2;
  int index = -1;
};

// open_items outlives a single loop and is how bar painting, which has no loop_state, learns which
// item to highlight.
std::mutex open_items_lock;
std::map<HWND, int> open_items;

UINT menu_dpi() {
  int dpi = current_screen_dpi().x;
  // Falls back to 96 when the screen reports no positive resolution.
  return dpi >= 1 ? UINT(dpi) : 96;
}

bool usable(const item& it) { return !(it.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)); }

POINT relative(POINT p, POINT origin) { return {p.x - origin.x, p.y - origin.y}; }

RECT box_of(const open_popup& p) {
  return {p.origin.x, p.origin.y, p.origin.x + p.layout.size.cx, p.origin.y + p.layout.size.cy};
}

spot find(const loop_state& l, POINT p) {
  // Searches from the deepest sub-menu, the last one opened, because it may overlap its parents. A
  // point on a sub-menu's border gives its level with index -1.
  for (int k = int(l.popups.size()) - 1; k >= 0; --k)
    if (user::contains(box_of(l.popups[k]), p)) return {k, item_at(l.popups[k].layout, relative(p, l.popups[k].origin))};
  if (user::contains(l.bar_box, p)) return {-1, item_at(l.bar, relative(p, {l.bar_box.left, l.bar_box.top}))};
  return {};
}

void paint(const open_popup& p, UINT dpi) {
  int width = p.layout.size.cx, height = p.layout.size.cy;
  // One 32-bit pixel each, without padding, hence the stride of width * 4.
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  draw_popup(p.layout, p.hot, {reinterpret_cast<uint8_t*>(pixels.data()), width, height, width * 4}, dpi);
  display::present_to_window(p.window, pixels.data(), width * 4, width, height, nullptr, true);
}

void register_popup_class() {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  // The default procedure is enough: the loop paints these windows itself and handles their
  // pointer input through the capture.
  cls.lpfnWndProc = DefWindowProcW;
  cls.lpszClassName = popup_class;
  RegisterClassExW(&cls);  // refused once registered, which is as good
}

// Closes the sub-menus from this level up.
void close_from(loop_state& l, size_t level) {
  // Deepest first, so a sub-menu goes before the one it was opened from; level 0 closes all of
  // them.
  while (l.popups.size() > level) {
    DestroyWindow(l.popups.back().window);
    l.popups.pop_back();
  }
}

// Where a sub-menu of this size goes next to its anchor (screen coordinates): below it, or
// beside it for a sub-menu of a sub-menu; above or to the left where the work area of the
// anchor's monitor ends, and within that work area.
POINT place(const RECT& anchor, SIZE size, bool beside) {
  // In 64 bits: anchors may lie anywhere a window can.
  int64_t x = beside ? anchor.right : anchor.left, y = beside ? anchor.top : anchor.bottom;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // If the monitor cannot be queried, the plain position next to the anchor stands.
  if (GetMonitorInfoW(MonitorFromPoint({anchor.left, anchor.top}, MONITOR_DEFAULTTONEAREST), &info)) {
    const RECT& work = info.rcWork;
    // Flips to the other side: with the work area ending at 1920, an anchor from 1700 to 1850 and
    // a width of 200, 1850 + 200 is too far, so x becomes 1700 - 200 = 1500.
    if (beside && x + size.cx > work.right) x = int64_t(anchor.left) - size.cx;
    if (!beside && y + size.cy > work.bottom) y = int64_t(anchor.top) - size.cy;
    // The outer max wins when the menu is larger than the work area, so its left and top edges
    // stay visible.
    x = std::max<int64_t>(work.left, std::min<int64_t>(x, int64_t(work.right) - size.cx));
    y = std::max<int64_t>(work.top, std::min<int64_t>(y, int64_t(work.bottom) - size.cy));
  }
  // Brings the 64-bit result back into LONG's range before narrowing.
  return {LONG(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)), LONG(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX))};
}

void open(loop_state& l, HMENU sub, UINT index, const RECT& anchor, bool beside) {
  // Comes before the layout, so that items changed during this call are measured and drawn as they
  // now are.
  init_popup(l.owner, sub, index);
  open_popup p;
  p.menu = sub;
  p.layout = lay_out_popup(sub, l.dpi);
  p.origin = place(anchor, p.layout.size, beside);
  POINT at = p.origin;
  register_popup_class();
  // Created without WS_VISIBLE, painted, and only then shown, so that it never appears empty. The
  // no-activate flags keep the activation where it was.
  p.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, popup_class, u"", WS_POPUP, at.x,
                             at.y, p.layout.size.cx, p.layout.size.cy, l.owner, nullptr, nullptr, nullptr);
  // The sub-menu is not added to the open levels, and the loop goes on without it.
  if (!p.window) return;
  paint(p, l.dpi);
  SetWindowPos(p.window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  l.popups.push_back(std::move(p));
}

void set_open_item(loop_state& l, int index) {
  {
    std::lock_guard<std::mutex> guard(open_items_lock);
    // The lock covers only the map. It must be released before window_drawn: bar painting calls
    // open_bar_item, which takes the same non-recursive mutex.
    if (index < 0) open_items.erase(l.owner);
    else open_items[l.owner] = index;
  }
  l.open = index;
  display::window_drawn(l.owner);
}

// Index must be a valid item of the bar. The old sub-menus close first; an item that is disabled
// or has no sub-menu is still highlighted but opens nothing.
void open_bar_item_at(loop_state& l, int index) {
  close_from(l, 0);
  set_open_item(l, index);
  const placed_item& it = l.bar.items[size_t(index)];
  // Screen coordinates, with the bar's full height, so that the sub-menu starts at the bar's lower
  // edge or, when flipped, ends at its upper one.
  RECT anchor{l.bar_box.left + it.box.left, l.bar_box.top, l.bar_box.left + it.box.right, l.bar_box.bottom};
  if (HMENU sub = it.entry.sub(); sub && usable(it.entry)) open(l, sub, UINT(index), anchor, false);
}

void set_hot(loop_state& l, int level, int index) {
  open_popup& p = l.popups[size_t(level)];
  // Pointer moves within one item arrive often; only a change is worth a repaint.
  if (p.hot == index) return;
  p.hot = index;
  paint(p, l.dpi);
}

// The pointer rests on an item of a sub-menu: its own sub-menu opens, others close.
void hover(loop_state& l, spot s) {
  set_hot(l, s.level, s.index);
  // On the border, between items, the highlight goes but deeper sub-menus stay open.
  if (s.index < 0) return;
  // `p` and `it` refer into l.popups. Closing deeper levels leaves them valid, but open() appends
  // to the vector and may move it, so neither may be used after that call.
  const open_popup& p = l.popups[size_t(s.level)];
  const placed_item& it = p.layout.items[size_t(s.index)];
  HMENU sub = it.entry.sub();
  // The item's sub-menu is already open, and opening it again would close its own children. An
  // item without one has a null `sub`, which matches no open level, so deeper ones close.
  if (size_t(s.level) + 1 < l.popups.size() && l.popups[size_t(s.level) + 1].menu == sub) return;
  close_from(l, size_t(s.level) + 1);
  // The sub-menu's border lines up with the item's top.
  RECT anchor{p.origin.x, p.origin.y + it.box.top - it.box.left, p.origin.x + p.layout.size.cx, p.origin.y + it.box.bottom};
  if (sub && usable(it.entry)) open(l, sub, UINT(s.index), anchor, true);
}

bool choose(loop_state& l, HMENU holder, const item& it) {
  // A click on a disabled item, a separator or a sub-menu's title chooses nothing, and the menu
  // stays open.
  if (!usable(it) || it.sub()) return false;
  l.holder = holder;
  l.chosen = UINT(it.id);
  return true;
}

bool pointer_message(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }
bool button_down(UINT m) { return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN; }
bool button_up(UINT m) { return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP; }

user::capture_step track(loop_state& l, const MSG& msg) {
  using user::capture_step;
  // Stops with the holder still null, so no command is reported. This test has to precede the next
  // one, whose range includes WM_KEYDOWN.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) return capture_step::stop;
  if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) return capture_step::go_on;
  if (!pointer_message(msg.message)) return capture_step::pass;
  spot s = find(l, msg.pt);
  if (msg.message == WM_MOUSEMOVE) {
    // Moving along the bar switches menus without a click; the item already open is left alone, so
    // its sub-menus are not rebuilt.
    if (s.level == -1 && s.index >= 0 && s.index != l.open) open_bar_item_at(l, s.index);
    else if (s.level >= 0) hover(l, s);
    return capture_step::go_on;
  }
  if (button_down(msg.message)) {
    // A press outside, or on the title that is open, closes the menu without a choice.
    if (s.level == -2 || (s.level == -1 && s.index == l.open)) return capture_step::stop;
    if (s.level == -1 && s.index >= 0) open_bar_item_at(l, s.index);
    return capture_step::go_on;
  }
  // Choosing on release serves both click and click, and press, drag and release. The release of
  // the opening click falls on a title with a sub-menu, which choose refuses, so the menu stays.
  if (button_up(msg.message) && s.index >= 0) {
    // A bar item without a sub-menu is a command of its own, held by the bar's menu.
    if (s.level == -1) return choose(l, GetMenu(l.owner), l.bar.items[size_t(s.index)].entry) ? capture_step::stop : capture_step::go_on;
    const open_popup& p = l.popups[size_t(s.level)];
    return choose(l, p.menu, p.layout.items[size_t(s.index)].entry) ? capture_step::stop : capture_step::go_on;
  }
  return capture_step::go_on;
}

}  // namespace

// `at` is in screen coordinates, like bar_box. Returns 0 on every path; the outcome goes to
// end_menu_loop.
LRESULT run_menu_loop(HWND hwnd, POINT at) {
  HMENU bar = GetMenu(hwnd);
  if (!bar) return 0;
  loop_state l;
  l.owner = hwnd;
  {
    // Held only for this block. Laying out takes the menu lock, and SetMenu takes the menu lock
    // before the window lock, so keeping this one would reverse the order and could deadlock.
    user::window_guard guard(user::window_lock());
    user::window* w = user::find_window(hwnd);
    if (!w) return 0;
    l.bar_box = user::menu_bar_rect(*w);
  }
  l.dpi = menu_dpi();
  l.bar = lay_out_bar(bar, l.bar_box.bottom - l.bar_box.top, l.dpi);
  int index = item_at(l.bar, relative(at, {l.bar_box.left, l.bar_box.top}));
  // Leaves before enter_menu_loop, so a point that hits no item starts nothing that would have to
  // be ended.
  if (index < 0) return 0;
  enter_menu_loop(hwnd, bar);
  open_bar_item_at(l, index);
  // The callback holds `l` by reference, which works because the loop finishes before this
  // function returns.
  user::run_capture_loop(hwnd, [&l](const MSG& msg) { return track(l, msg); });
  close_from(l, 0);
  // Runs even if the window was destroyed meanwhile, so that its entry does not stay in
  // open_items.
  set_open_item(l, -1);
  if (!IsWindow(hwnd)) return 0;
  // The menu is already closed here. Without a choice the holder is null and both the id and the
  // state are 0.
  end_menu_loop(hwnd, l.holder, l.chosen, l.holder ? GetMenuState(l.holder, l.chosen, MF_BYCOMMAND) : 0);
  return 0;
}

int open_bar_item(HWND hwnd) {
  std::lock_guard<std::mutex> guard(open_items_lock);
  auto it = open_items.find(hwnd);
  return it == open_items.end() ? -1 : it->second;
}

void paint_menu_bar(HWND hwnd, const canvas& to) {
  // Lays the bar out anew with the function the loop uses for hit tests, so boxes agree as long as
  // the canvas is as high as the bar's rectangle and the DPI is the same.
  draw_bar(lay_out_bar(GetMenu(hwnd), to.height, menu_dpi()), open_bar_item(hwnd), to, menu_dpi());
}

}  // namespace winapi::menu
