// A thread's timers, kept by window and identifier and by the time they are due, so that setting,
// killing, finding and taking the next due timer cost a logarithm of their number. Timers due at
// the same time keep the order in which they were first set; setting one again keeps its place.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "winuser.h"

namespace winapi::user {

struct timer {
  HWND hwnd;
  UINT_PTR id;
  UINT interval_ms;
  int64_t due_ns;
  TIMERPROC proc;
};

class timer_table {
 public:
  // Sets the timer, or replaces the one of its window and identifier.
  void set(const timer& t);
  // False when there is no such timer.
  bool kill(HWND hwnd, UINT_PTR id);
  void kill_window(HWND hwnd);
  void clear();

  // Null when there is no such timer.
  const timer* find(HWND hwnd, UINT_PTR id) const;
  // The earliest due time; INT64_MAX without timers.
  int64_t next_due() const { return by_due_.empty() ? INT64_MAX : by_due_.begin()->due_ns; }

  // Of the timers due by `now` whose window `accepts` takes, the one due the longest; null when
  // none. It walks the due timers in order until one is taken.
  template <class Accepts>
  const timer* due_longest(int64_t now, Accepts accepts) const {
    for (const due_place& d : by_due_) {
      if (d.due_ns > now) break;
      if (accepts(d.of.first)) return &by_key_.find(d.of)->second.t;
    }
    return nullptr;
  }
  // Moves the timer's next time to `due_ns`.
  void postpone(const timer& t, int64_t due_ns);

 private:
  using key = std::pair<HWND, UINT_PTR>;
  struct entry {
    timer t;
    uint64_t order;
  };
  struct due_place {
    int64_t due_ns;
    uint64_t order;
    key of;
    bool operator<(const due_place& o) const { return due_ns != o.due_ns ? due_ns < o.due_ns : order < o.order; }
  };

  std::map<key, entry> by_key_;
  std::set<due_place> by_due_;
  uint64_t next_order_ = 0;
};

}  // namespace winapi::user
