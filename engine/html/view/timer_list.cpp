#include "html/view/timer_list.h"

#include <algorithm>
#include <utility>

namespace html {

namespace {

constexpr uint64_t golden = 0x9E3779B97F4A7C15ull;

size_t mixed(uint64_t h) { return size_t(h ^ (h >> 29)); }

}  // namespace

size_t timer_list::id_hash::operator()(uint64_t id) const { return mixed(id * golden); }

size_t timer_list::owner_hash::operator()(const owner& o) const {
  uint64_t h = reinterpret_cast<uintptr_t>(o.e) * golden;
  h = (h ^ o.key) * golden;
  return mixed((h ^ o.kind) * golden);
}

uint64_t timer_list::widen(uint32_t now) {
  // Starts a wrap above zero, so that a time a little before the first one stays positive.
  if (clock_ == 0) clock_ = (uint64_t(1) << 32) | now;
  clock_ += uint64_t(int64_t(int32_t(now - uint32_t(clock_))));
  return clock_;
}

bool timer_list::later(const due_place& a, const due_place& b) {
  return a.wide_due != b.wide_due ? a.wide_due > b.wide_due : a.armed > b.armed;
}

void timer_list::push_due(const due_place& p) {
  // Stale places are swept out once they outnumber the current ones.
  if (due_order_.size() >= 2 * length() + 64) {
    std::erase_if(due_order_, [&](const due_place& q) { return !is_current(q); });
    std::make_heap(due_order_.begin(), due_order_.end(), later);
  }
  due_order_.push_back(p);
  std::push_heap(due_order_.begin(), due_order_.end(), later);
}

timer_record* timer_list::find(uint64_t id) {
  uint32_t slot = by_id_.find(id);
  return slot == by_id_.none ? nullptr : &slots_[slot];
}

timer_record* timer_list::find(const element* e, uint64_t key, uint32_t kind) {
  uint32_t slot = by_owner_.find({e, key, kind});
  if (slot == by_owner_.none) return nullptr;
  timer_record* r = &slots_[slot];
  // A record whose element went is no longer the timer of a new element at the same address.
  return r->target.ptr() == e && r->for_element == (e != nullptr) ? r : nullptr;
}

timer_record& timer_list::add(timer_record&& record, uint32_t now) {
  uint32_t slot;
  if (free_.empty()) {
    slot = uint32_t(slots_.size());
    slots_.emplace_back();
  } else {
    slot = free_.back();
    free_.pop_back();
  }
  timer_record& r = slots_[slot];
  r = std::move(record);
  r.armed_for = r.for_element ? r.target.ptr() : nullptr;
  r.due = now + r.interval;
  r.wide_due = widen(now) + r.interval;
  r.armed = ++arming_;
  by_id_.put(r.id, slot);
  by_owner_.put(owner_of(r), slot);
  push_due({r.wide_due, r.armed, slot});
  return r;
}

bool timer_list::take(uint64_t id, timer_record& out) {
  timer_record* listed = find(id);
  if (!listed) return false;
  out = take(*listed);
  return true;
}

timer_record timer_list::take(timer_record& listed) {
  uint32_t slot = uint32_t(&listed - slots_.data());
  by_id_.erase(listed.id);
  owner was = owner_of(listed);
  if (by_owner_.find(was) == slot) by_owner_.erase(was);
  // The move leaves the slot's handles empty; armed 0 marks it free.
  timer_record out(std::move(listed));
  listed.armed = 0;
  free_.push_back(slot);
  return out;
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

// Places armed after the call began sort after every place that was due when it began: their
// due is at least that now, and they were armed later.
bool timer_list::pop_due(uint64_t wide_now, uint64_t last, due_place& out) {
  while (!due_order_.empty()) {
    const due_place& top = due_order_.front();
    if (top.wide_due > wide_now || top.armed > last) return false;
    out = top;
    std::pop_heap(due_order_.begin(), due_order_.end(), later);
    due_order_.pop_back();
    if (is_current(out)) return true;
  }
  return false;
}

void timer_list::keep_unfired(size_t mark) {
  for (size_t i = mark; i < unfired_.size(); ++i)
    if (is_current(unfired_[i])) push_due(unfired_[i]);
  unfired_.resize(mark);
}

}  // namespace html
