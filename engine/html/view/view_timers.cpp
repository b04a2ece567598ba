// Element and view timers: records found by id and by owner, each tied to a window timer by an
// id that is unique in the process. An element timer runs on while its element's behaviors ask
// for it; one whose element is gone ends at its next expiry.
#include <atomic>
#include <utility>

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

}  // namespace

uint64_t view::set_element_timer(element* e, uint32_t ms, uint64_t key, uint32_t kind,
                                 tool::handle<tool::resource> extra) {
  kill_element_timer(e, key, kind);
  timer_record record{.target = e,
                      .for_element = e != nullptr,
                      .id = next_timer_id(),
                      .key = key,
                      .interval = ms,
                      .kind = kind,
                      .extra = std::move(extra)};
  set_window_timer(record.id, ms, &record.window_cookie);
  return element_timers.add(std::move(record), get_tick_count()).id;
}

// The one-key case, found by its owner at once: every arming asks for it.
void view::kill_element_timer(element* e, uint64_t key, uint32_t kind) {
  if (timer_record* r = element_timers.find(e, key, kind)) drop_listed_timer(r->id);
  mark_delivered_killed(e, [&](uint64_t k, uint32_t kd) { return k == key && kd == kind; });
}

void view::kill_element_timers_if(element* e, tool::function_ref<bool(uint64_t key, uint32_t kind)> accept) {
  // Ids first: removing a record frees its slot under the walk.
  tool::array<uint64_t> ids;
  for (const timer_record& r : element_timers)
    if (r.armed_for == e && accept(r.key, r.kind)) ids.push(r.id);
  for (uint64_t id : ids) drop_listed_timer(id);
  mark_delivered_killed(e, accept);
}

void view::drop_listed_timer(uint64_t id) {
  set_window_timer(id, 0, nullptr);
  element_timers.remove(id);
}

void view::mark_delivered_killed(element* e, tool::function_ref<bool(uint64_t key, uint32_t kind)> accept) {
  timer_record* r = current_timer;
  if (r && r->armed_for == e && accept(r->key, r->kind)) r->killed = true;
}

size_t view::clear_element_timers() {
  // Ids first: finding the first listed record again after each removal would scan the freed
  // slots before it every time. A record's end may arm another timer, hence the rounds.
  size_t count = 0;
  tool::array<uint64_t> ids;
  while (!element_timers.is_empty()) {
    ids.clear();
    for (const timer_record& r : element_timers) ids.push(r.id);
    for (uint64_t id : ids) {
      set_window_timer(id, 0, nullptr);
      count += element_timers.remove(id);
    }
  }
  return count;
}

bool view::on_element_timer(element* e, timer_record& record) {
  return e->handle_timer_event(this, record.key, record.kind);
}

bool view::on_timer(uint64_t timer_id) {
  if (timer_id < 1000) return false;
  timer_record* listed = element_timers.find(timer_id);
  return listed && on_listed_timer(*listed);
}

bool view::on_listed_timer(timer_record& listed) {
  uint64_t timer_id = listed.id;
  if (!listed.for_element) {
    uint64_t key = listed.key;
    uint32_t kind = listed.kind;
    if (kind >= 4 && kind <= 6) {
      kill_element_timer(nullptr, key, kind);
      return false;
    }
    if (!on_view_timer(key, kind)) return false;
    // Kept: due its interval from now, unless the handler armed it anew.
    if (timer_record* kept = element_timers.find(timer_id)) element_timers.rearm(*kept, get_tick_count());
    return true;
  }
  tool::handle<element> target(listed.target.ptr());
  // An element timer outlives its element only until it next fires, whatever its kind.
  if (!target) {
    set_window_timer(timer_id, 0, nullptr);
    element_timers.remove(timer_id);
    return false;
  }
  if (!get_document()) return false;
  // Out of the list while it is delivered; a timer that stays goes back at the end.
  timer_record record = element_timers.take(listed);
  input_batch_scope batch(this, true);
  set_window_timer(timer_id, 0, nullptr);
  if (!view_membership(this).belongs(target.ptr())) return false;
  timer_record* outer = std::exchange(current_timer, &record);
  bool keep = on_element_timer(target.ptr(), record);
  current_timer = outer;
  if (!keep || record.killed) return false;
  set_window_timer(timer_id, record.interval, &record.window_cookie);
  if (element_timers.put_back(std::move(record), get_tick_count())) return true;
  set_window_timer(timer_id, 0, nullptr);
  return false;
}

void view::fire_due_timers() {
  element_timers.fire_due(get_tick_count(), [this](timer_record& listed) { on_listed_timer(listed); });
}

}  // namespace html
