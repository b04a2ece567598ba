/*
 * Moves timer records in and out of the list, leaving outdated heap places behind to be recognised
 * by their old serial.
 */
#include "html/view/timer_list.h"

#include <utility>

namespace html {

void timer_list::sweep_stale() {
  std::erase_if(due_order_, [&](const due_place& q) { return !is_current(q); });
  // Erasing from the middle breaks the heap order that later pushes and pops need.
  std::make_heap(due_order_.begin(), due_order_.end(), later{});
}

bool timer_list::take(uint64_t id, timer_record& out) {
  timer_record* listed = find(id);
  if (!listed) return false;
  out = take(*listed);
  return true;
}

bool timer_list::put_back(timer_record&& record, uint32_t now) {
  if (find(record.armed_for, record.key, record.kind)) return false;
  add(std::move(record), now);
  return true;
}

bool timer_list::remove(uint64_t id) {
  // The record ends after the list is whole again: its callback's end may reach the list.
  timer_record gone;
  return take(id, gone);
}

void timer_list::rearm(timer_record& r, uint32_t now) {
  r.due = now + r.interval;
  // With now 0xFFFFFFF0 and interval 32, due wraps to 16 while wide_due keeps growing.
  r.wide_due = widen(now) + r.interval;
  r.armed = ++arming_;
  push_due({r.wide_due, r.armed, uint32_t(&r - slots_.data())});
}

void timer_list::keep_unfired(size_t mark) {
  // Waits until the firing loop ends, which would otherwise pop these again; places below mark
  // belong to outer calls.
  for (size_t i = mark; i < unfired_.size(); ++i)
    if (is_current(unfired_[i])) push_due(unfired_[i]);
  unfired_.resize(mark);
}

}  // namespace html
