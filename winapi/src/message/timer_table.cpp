// The two indexes of a thread's timers move together; a timer that only changes its due time
// moves its node within the due index, without allocating.
#include "message/timer_table.h"

namespace winapi::user {

// by_key_ holds the timers, and by_due_ orders their keys by due time, then by order number. Every
// timer has one entry in each, so each change touches both. The table takes no lock itself;
// SetTimer and KillTimer hold the queue's lock around it.
void timer_table::set(const timer& t) {
  key k{t.hwnd, t.id};
  auto [it, made] = by_key_.try_emplace(k, entry{t, next_order_});
  if (made) {
    ++next_order_;
  } else {
    // The old place is found by the stored due time, so it must go before the timer is
    // overwritten.
    by_due_.erase(due_place{it->second.t.due_ns, it->second.order, k});
    it->second.t = t;
  }
  by_due_.insert(due_place{t.due_ns, it->second.order, k});
}

bool timer_table::kill(HWND hwnd, UINT_PTR id) {
  auto it = by_key_.find(key{hwnd, id});
  if (it == by_key_.end()) return false;
  by_due_.erase(due_place{it->second.t.due_ns, it->second.order, it->first});
  by_key_.erase(it);
  return true;
}

void timer_table::kill_window(HWND hwnd) {
  // Keys sort by window first and 0 is the lowest identifier, so the window's timers follow in one
  // run.
  auto it = by_key_.lower_bound(key{hwnd, 0});
  while (it != by_key_.end() && it->first.first == hwnd) {
    by_due_.erase(due_place{it->second.t.due_ns, it->second.order, it->first});
    it = by_key_.erase(it);
  }
}

void timer_table::clear() {
  by_key_.clear();
  by_due_.clear();
}

const timer* timer_table::find(HWND hwnd, UINT_PTR id) const {
  auto it = by_key_.find(key{hwnd, id});
  return it == by_key_.end() ? nullptr : &it->second.t;
}

void timer_table::postpone(const timer& t, int64_t due_ns) {
  auto it = by_key_.find(key{t.hwnd, t.id});
  if (it == by_key_.end()) return;
  auto node = by_due_.extract(due_place{it->second.t.due_ns, it->second.order, it->first});
  it->second.t.due_ns = due_ns;
  // Changed only while the node is outside the set, whose order would otherwise break.
  node.value().due_ns = due_ns;
  by_due_.insert(std::move(node));
}

}  // namespace winapi::user
