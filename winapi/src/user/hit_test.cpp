// The hit test walks the z-ordered lists by position, looking each window up again after every
// message it sends, since a WM_NCHITTEST handler may change the tree; it allocates nothing.
#include "user/hit_test.h"

#include "message/thread_queue.h"
#include "user/non_client.h"
#include "user/window_object.h"

namespace winapi::user {
namespace {

bool holds(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// What the walk needs of one window of a list, read under the lock.
struct candidate {
  enum class verdict { end, skip, blocks, take } what = verdict::end;
  HWND hwnd = nullptr;
  bool in_client = false;
  bool ask = false;
  LRESULT frame_answer = HTNOWHERE;
};

candidate at_position(HWND parent, size_t i, POINT p, const hit_rules& rules, const thread_queue* me) {
  window_guard guard(window_lock());
  window* owner = parent ? find_window(parent) : nullptr;
  if (parent && !owner) return {};
  const std::vector<HWND>& list = owner ? owner->children : top_level_windows();
  if (i >= list.size()) return {};
  candidate c;
  c.hwnd = list[i];
  window* w = find_window(c.hwnd);
  RECT frame = w ? window_screen_rect(*w) : RECT{};
  if (!w || !(w->style & WS_VISIBLE) || !holds(frame, p)) return c.what = candidate::verdict::skip, c;
  if (w->style & WS_DISABLED) {
    c.what = !parent && rules.disabled_hides ? candidate::verdict::blocks : candidate::verdict::skip;
    return c;
  }
  RECT client = client_screen_rect(*w);
  c.what = candidate::verdict::take;
  c.in_client = holds(client, p);
  c.ask = rules.ask && w->queue.get() == me;
  c.frame_answer = default_hit_test(p, frame, client, w->style, w->ex_style);
  return c;
}

point_hit search(HWND parent, POINT p, const hit_rules& rules, const thread_queue* me) {
  for (size_t i = 0;; ++i) {
    candidate c = at_position(parent, i, p, rules, me);
    if (c.what == candidate::verdict::end || c.what == candidate::verdict::blocks) return {};
    if (c.what == candidate::verdict::skip) continue;
    if (c.in_client)
      if (point_hit inner = search(c.hwnd, p, rules, me); inner.hwnd) return inner;
    LRESULT code = c.frame_answer;
    if (c.ask) {
      code = SendMessageW(c.hwnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
      if (!IsWindow(c.hwnd)) continue;
    }
    if (code != HTTRANSPARENT) return {c.hwnd, code};
  }
}

}  // namespace

point_hit window_at_point(POINT screen, hit_rules rules) {
  // Only a thread that asks needs a queue of its own.
  std::shared_ptr<thread_queue> me = rules.ask ? current_queue() : nullptr;
  return search(nullptr, screen, rules, me.get());
}

}  // namespace winapi::user
