// The native windows of the view's windowed elements follow their elements after layout and
// when the frame moves: a child window sits on its element's content box in the window that
// hosts it and shows and hides with the element; a popup or tool window goes to its element's
// effects box on the screen, repainted when its size changed. Each kind moves in one batch.
#include <algorithm>

#include "html/dom/element.h"
#include "html/style/style.h"
#include "platform/windows/window.h"
#include "tool/format/saturate.h"

namespace mswin {

namespace {

constexpr UINT child_window_move_flags = SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOZORDER;

using window_list = tool::array<tool::handle<html::popup>>;

bool same_rect(const RECT& a, const gool::rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A child window's rectangle in its parent's client area.
RECT rect_in_parent(HWND native) {
  RECT r{};
  GetWindowRect(native, &r);
  if (HWND parent = GetParent(native)) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The content box in view coordinates; inside a popup, in the popup's window, whose client
// area starts at the popup root's effects box.
gool::rect child_window_target(html::view* v, html::element* e) {
  gool::rect r = e->content_box(v, 4);
  for (html::element* x = e->get_layout_parent(); x; x = x->get_layout_parent()) {
    if (!x->is_popup_root()) continue;
    html::element::extents effects = x->effects_extents(v);
    gool::point at = x->get_position_in_view(v);
    r.offset(tool::clamp_int32(int64_t(effects.left) - at.x), tool::clamp_int32(int64_t(effects.top) - at.y));
    break;
  }
  return r;
}

// First pass: the child windows. True when the list holds other windows too.
bool move_child_kind(html::view* v, const window_list& listed) {
  bool others = false;
  HDWP batch = BeginDeferWindowPos(int(listed.length()));
  for (const tool::handle<html::popup>& w : listed) {
    if (!w->is_child_window()) {
      others = true;
      continue;
    }
    HWND native = w->get_hwnd();
    html::element* e = w->get_root_element();
    if (!batch || !native || !IsWindow(native) || !e || !e->get_document_view()) continue;
    bool shown = e->is_visible_up_to(v);
    bool visible = (GetWindowLongW(native, GWL_STYLE) & WS_VISIBLE) != 0;
    UINT flags = child_window_move_flags;
    if (shown != visible) flags |= shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    // A hidden element's window stays where it was.
    gool::rect to = shown ? child_window_target(v, e) : gool::rect{};
    if (!shown || same_rect(rect_in_parent(native), to)) {
      if (shown == visible) continue;
      flags |= SWP_NOMOVE | SWP_NOSIZE;
    }
    batch = DeferWindowPos(batch, native, nullptr, to.left, to.top, to.width(), to.height(), flags);
  }
  if (batch) EndDeferWindowPos(batch);
  return others;
}

// Where a span starting at `from` lies once moved inside [low, high); a longer one starts at low.
int64_t kept_inside(int64_t from, int64_t length, int32_t low, int32_t high) {
  if (from + length > high) from = int64_t(high) - length;
  return std::max<int64_t>(from, low);
}

// A taken-off element stands where its record says, its border box kept in the work area
// there, as when its window was first placed. Sums in 64 bits: records come from scripts.
void place_taken_off(html::view* v, html::element* e) {
  gool::point at = v->inline_popup_position(e);
  gool::point origin = v->get_client_origin();
  gool::rect own = e->border_box(v, 0);
  int64_t left = int64_t(origin.x) + at.x + own.left, top = int64_t(origin.y) + at.y + own.top;
  gool::rect area = v->get_work_area_at({tool::clamp_int32(left), tool::clamp_int32(top)});
  if (!area.is_empty()) {
    at.x = tool::clamp_int32(at.x + kept_inside(left, own.width(), area.left, area.right) - left);
    at.y = tool::clamp_int32(at.y + kept_inside(top, own.height(), area.top, area.bottom) - top);
  }
  e->set_position(at);
}

// Second pass: popups and tool windows, re-placed unless they clip their content.
void move_popup_kinds(html::view* v, const window_list& listed) {
  window_list resized;
  HDWP batch = BeginDeferWindowPos(int(listed.length()));
  for (const tool::handle<html::popup>& w : listed) {
    HWND native = w->get_hwnd();
    html::element_handle e(w->get_root_element());
    if (w->is_child_window() || !batch || !native || !IsWindow(native) || !e || !e->is_visible_up_to(v)) continue;
    if (e->get_style(v)->max_overflow() <= 0) v->layout_positioned_element(e.ptr());
    if (e->airborn()) place_taken_off(v, e.ptr());
    gool::rect to = e->effects_box(v, 5);
    RECT now{};
    GetWindowRect(native, &now);
    if (to.is_empty() || same_rect(now, to)) continue;
    if (to.width() != now.right - now.left || to.height() != now.bottom - now.top) resized.push(w);
    batch = DeferWindowPos(batch, native, nullptr, to.left, to.top, to.width(), to.height(), child_window_move_flags);
  }
  if (batch) EndDeferWindowPos(batch);
  for (const tool::handle<html::popup>& w : resized) w->update_rect({});
}

}  // namespace

void window::move_child_windows() {
  // Re-placing lays elements out, which may flush updates that end here again.
  if (!hwnd || moving_child_windows) return;
  window_list listed;
  {
    tool::auto_lock guard(pending_lock);
    listed = popups;
  }
  if (listed.is_empty()) return;
  tool::handle<html::view> hold(this);
  moving_child_windows = true;
  if (move_child_kind(this, listed)) move_popup_kinds(this, listed);
  moving_child_windows = false;
}

}  // namespace mswin
