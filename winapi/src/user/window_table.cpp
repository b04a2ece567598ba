// The window table, the z-ordered sibling lists and the coordinate helpers of the tree.
#include <algorithm>
#include <unordered_map>

#include "base/last_error.h"
#include "base/saturated.h"
#include "message/thread_queue.h"
#include "user/window_class.h"
#include "user/window_object.h"
#include "winerror.h"

namespace winapi::user {
namespace {

// The map owns the windows; the lists and the links between windows hold handles only. A handle
// left behind by a removed window is therefore looked up as null instead of dangling.
struct table {
  std::recursive_mutex lock;
  std::unordered_map<HWND, std::unique_ptr<window>> windows;
  std::vector<HWND> top_level;
  // Handles count up in steps of 2 below 2^32, so that none is given out twice.
  uintptr_t next = 0x10010;
};

table& the_table() {
  static table* t = new table;  // windows may still be torn down by late thread exits
  return *t;
}

// A handle that is not in the list is no error, which lets place_in_z_order call this for a window
// not yet placed.
void unlink(std::vector<HWND>& list, HWND hwnd) {
  list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

}  // namespace

std::recursive_mutex& window_lock() { return the_table().lock; }

// The pointer is good until remove_window erases the entry, so it must not be kept past the lock.
// Growth of the map does not move the window, which has its own allocation.
window* find_window(HWND hwnd) {
  auto& windows = the_table().windows;
  auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : it->second.get();
}

window* find_window_or_fail(HWND hwnd) {
  window* w = find_window(hwnd);
  if (!w) set_last_error(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

// The new window is in no sibling list until place_in_z_order puts it there. The first handle is
// 0x10010, the next 0x10012.
window* add_window(std::unique_ptr<window> w) {
  table& t = the_table();
  w->handle = reinterpret_cast<HWND>(t.next);
  t.next += 2;
  window* raw = w.get();
  t.windows.emplace(raw->handle, std::move(w));
  return raw;
}

void remove_window(HWND hwnd) {
  table& t = the_table();
  auto it = t.windows.find(hwnd);
  if (it == t.windows.end()) return;
  window& w = *it->second;
  // The list is found through w.parent, so this comes before the entry is erased.
  unlink(sibling_list(w), hwnd);
  // The children stay in the table; clearing their parent keeps them from naming a window that is
  // gone.
  for (HWND child : w.children)
    if (window* c = find_window(child)) c->parent = nullptr;
  if (w.queue) unlink(w.queue->windows, hwnd);
  if (w.cls) --w.cls->windows;
  // Last, because this frees the window that w refers to.
  t.windows.erase(it);
}

std::vector<HWND>& top_level_windows() { return the_table().top_level; }

std::vector<HWND>& sibling_list(const window& w) {
  // A parent missing from the table counts as none, so a list is returned in either case.
  if (w.parent)
    if (window* p = find_window(w.parent)) return p->children;
  return the_table().top_level;
}

void place_in_z_order(window& w, HWND insert_after) {
  std::vector<HWND>& list = sibling_list(w);
  // Taken out before any iterator is made, as erasing would invalidate them; it also keeps a moved
  // window from being listed twice.
  unlink(list, w.handle);
  bool top_level = !w.parent;
  // The bit changes before the band is chosen, so the window lands in its new band.
  if (top_level && insert_after == HWND_TOPMOST) w.ex_style |= WS_EX_TOPMOST;
  if (top_level && insert_after == HWND_NOTOPMOST) w.ex_style &= ~DWORD(WS_EX_TOPMOST);
  auto topmost = [](HWND h) {
    window* o = find_window(h);
    return o && (o->ex_style & WS_EX_TOPMOST);
  };
  // The band of the window: topmost windows first, then the rest.
  auto band_start = list.begin();
  auto band_end = list.end();
  if (top_level) {
    // With A and B topmost and C and D not, a plain window's band runs from C to the end: HWND_TOP
    // puts it before C, never above B. A topmost window's band is A and B, and HWND_BOTTOM puts it
    // right after B.
    auto first_plain = std::find_if_not(list.begin(), list.end(), topmost);
    if (w.ex_style & WS_EX_TOPMOST) band_end = first_plain;
    else band_start = first_plain;
  }
  auto at = band_start;
  if (insert_after == HWND_BOTTOM) {
    at = band_end;
  } else if (insert_after != HWND_TOP && insert_after != HWND_TOPMOST && insert_after != HWND_NOTOPMOST) {
    // Inserting a plain window after C gives A, B, C, window, D. A sibling outside the band is not
    // found, and the window goes to the top of its own band.
    auto found = std::find(band_start, band_end, insert_after);
    if (found != band_end) at = found + 1;
  }
  list.insert(at, w.handle);
}

std::vector<window*> all_windows() {
  std::vector<window*> out;
  for (auto& [handle, w] : the_table().windows) out.push_back(w.get());
  return out;
}

RECT parent_to_screen(const window& w, const RECT& r) {
  // This and client_screen_rect call each other up the tree until a window has no parent, whose
  // coordinates are the screen's.
  window* p = w.parent ? find_window(w.parent) : nullptr;
  if (!p) return r;
  RECT pc = client_screen_rect(*p);
  // The edges swap so that left stays below right: in a parent client area from 100 to 500, a
  // child from 10 to 60 lands at 440 to 490.
  if (p->mirrored())
    return {subtract_saturated(pc.right, r.right), add_saturated(pc.top, r.top), subtract_saturated(pc.right, r.left),
            add_saturated(pc.top, r.bottom)};
  return offset_saturated(r, pc.left, pc.top);
}

RECT window_screen_rect(const window& w) { return parent_to_screen(w, w.rect); }
RECT client_screen_rect(const window& w) { return parent_to_screen(w, w.client); }

POINT client_to_screen(const window& w, POINT p) {
  RECT c = client_screen_rect(w);
  return {w.mirrored() ? subtract_saturated(c.right, p.x) : add_saturated(c.left, p.x), add_saturated(c.top, p.y)};
}

POINT screen_to_client(const window& w, POINT p) {
  RECT c = client_screen_rect(w);
  // Mirroring undoes itself: with the right edge at 500, client x 10 is screen x 490, and 500 -
  // 490 is 10 again.
  return {w.mirrored() ? subtract_saturated(c.right, p.x) : subtract_saturated(p.x, c.left), subtract_saturated(p.y, c.top)};
}

bool really_visible(const window& w) {
  for (const window* at = &w; at; at = at->parent ? find_window(at->parent) : nullptr) {
    if (!(at->style & WS_VISIBLE)) return false;
    // The walk ends at the first window that is not a child, so a hidden owner does not hide what
    // it owns.
    if (!at->is_child()) return true;
  }
  return true;
}

bool really_enabled(const window& w) {
  for (const window* at = &w; at; at = at->is_child() && at->parent ? find_window(at->parent) : nullptr)
    if (at->style & WS_DISABLED) return false;
  return true;
}

bool is_descendant(HWND ancestor, HWND hwnd) {
  window* w = find_window(hwnd);
  // Only child links are followed: an owned window is no descendant of its owner.
  while (w && w->is_child() && w->parent) {
    if (w->parent == ancestor) return true;
    w = find_window(w->parent);
  }
  return false;
}

window& root_of(window& w) {
  window* at = &w;
  while (at->is_child() && at->parent) {
    window* parent = find_window(at->parent);
    // A missing parent ends the climb, so the last window reached is returned and the reference is
    // valid.
    if (!parent) break;
    at = parent;
  }
  return *at;
}

}  // namespace winapi::user
