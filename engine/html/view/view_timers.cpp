// Element and view timers: records in arming order, each tied to a window timer by an id that
// is unique in the process. An element timer runs on while its element's behaviors ask for it;
// one whose element is gone ends at its next expiry.
#include <atomic>

#include "html/dom/element.h"
#include "html/view/input_batch_scope.h"
#include "html/view/view.h"
#include "html/view/view_membership.h"

namespace html {

namespace {

constexpr uint64_t first_timer_id = 1001;

uint64_t next_timer_id() {
  static std::atomic<uint64_t> last{0};
  uint64_t previous = last.load();
  uint64_t next;
  do {
    next = previous + 1 < 1000 ? first_timer_id : previous + 1;
  } while (!last.compare_exchange_weak(previous, next));
  return next;
}

// The index of the newest record that the test accepts; -1 for none.
template <class Test>
int64_t newest_timer(const tool::array<view::timer_record>& timers, Test test) {
  for (size_t i = timers.length(); i-- > 0;)
    if (test(timers[i])) return int64_t(i);
  return -1;
}

}  // namespace

uint64_t view::set_element_timer(element* e, uint32_t ms, uint64_t key, uint32_t kind) {
  kill_element_timer(e, key, kind);
  timer_record record;
  record.target = e;
  record.for_element = e != nullptr;
  record.id = next_timer_id();
  record.key = key;
  record.interval = ms;
  record.due = get_tick_count() + ms;
  record.kind = kind;
  set_window_timer(record.id, ms, &record.window_cookie);
  uint64_t id = record.id;
  element_timers.push(std::move(record));
  return id;
}

void view::kill_element_timer(element* e, uint64_t key, uint32_t kind) {
  int64_t i = newest_timer(element_timers, [&](const timer_record& r) {
    return r.target.ptr() == e && r.key == key && r.kind == kind && r.for_element == (e != nullptr);
  });
  if (i < 0) return;
  set_window_timer(element_timers[size_t(i)].id, 0, nullptr);
  element_timers.remove(size_t(i));
}

void view::kill_timers_where(element* e, tool::function_ref<bool(uint64_t, uint32_t)> predicate) {
  for (size_t i = element_timers.length(); i-- > 0;) {
    if (i >= element_timers.length()) continue;
    timer_record& r = element_timers[i];
    if (r.target.ptr() != e || !predicate(r.key, r.kind)) continue;
    set_window_timer(r.id, 0, nullptr);
    element_timers.remove(i);
  }
}

size_t view::clear_element_timers() {
  size_t count = element_timers.length();
  while (!element_timers.is_empty()) {
    set_window_timer(element_timers.last().id, 0, nullptr);
    element_timers.remove(element_timers.length() - 1);
  }
  return count;
}

bool view::on_element_timer(element* e, timer_record& record) {
  return e->handle_timer_event(this, record.key, record.kind);
}

bool view::on_timer(uint64_t timer_id) {
  if (timer_id < 1000) return false;
  int64_t found = newest_timer(element_timers, [&](const timer_record& r) { return r.id == timer_id; });
  if (found < 0) return false;
  const timer_record& listed = element_timers[size_t(found)];
  tool::handle<element> target(listed.target.ptr());
  if (!listed.for_element) {
    uint64_t key = listed.key;
    uint32_t kind = listed.kind;
    if (kind >= 4 && kind <= 6) {
      kill_element_timer(nullptr, key, kind);
      return false;
    }
    return on_view_timer(key, kind);
  }
  // An element timer outlives its element only until it next fires, whatever its kind.
  if (!target) {
    set_window_timer(listed.id, 0, nullptr);
    element_timers.remove(size_t(found));
    return false;
  }
  if (!get_document()) return false;
  // Out of the list while it is delivered; a timer that stays goes back at the end.
  timer_record record = std::move(element_timers[size_t(found)]);
  element_timers.remove(size_t(found));
  input_batch_scope batch(this, true);
  set_window_timer(record.id, 0, nullptr);
  if (!view_membership(this).belongs(target.ptr()) || !on_element_timer(target.ptr(), record)) return false;
  set_window_timer(record.id, record.interval, &record.window_cookie);
  record.due = get_tick_count() + record.interval;
  element_timers.push(std::move(record));
  return true;
}

}  // namespace html
