#include "html/view/timer_list.h"

#include <utility>

namespace html {

size_t timer_list::owner_hash::operator()(const owner& o) const {
  constexpr uint64_t golden = 0x9E3779B97F4A7C15ull;
  uint64_t h = reinterpret_cast<uintptr_t>(o.e) * golden;
  h = (h ^ o.key) * golden;
  h = (h ^ o.kind) * golden;
  return size_t(h ^ (h >> 29));
}

void timer_list::sweep_stale() {
  std::erase_if(due_order_, [&](const due_place& q) { return !is_current(q); });
  std::make_heap(due_order_.begin(), due_order_.end(), later{});
}

timer_record* timer_list::find(const element* e, uint64_t key, uint32_t kind) {
  uint32_t slot = by_owner_.find({e, key, kind});
  if (slot == by_owner_.none) return nullptr;
  timer_record* r = &slots_[slot];
  // A record whose element went is no longer the timer of a new element at the same address.
  return r->target.ptr() == e && r->for_element == (e != nullptr) ? r : nullptr;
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
  r.wide_due = widen(now) + r.interval;
  r.armed = ++arming_;
  push_due({r.wide_due, r.armed, uint32_t(&r - slots_.data())});
}

void timer_list::keep_unfired(size_t mark) {
  for (size_t i = mark; i < unfired_.size(); ++i)
    if (is_current(unfired_[i])) push_due(unfired_[i]);
  unfired_.resize(mark);
}

}  // namespace html
