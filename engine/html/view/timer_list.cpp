#include "html/view/timer_list.h"

#include "tool/containers/array.h"
#include "tool/containers/hash.h"

namespace html {

size_t timer_list::owner_hash::operator()(const owner& o) const {
  uint64_t at = reinterpret_cast<uintptr_t>(o.e);
  uint32_t h = tool::hash_combine(tool::hash_uint32(uint32_t(at)), uint32_t(at >> 32));
  h = tool::hash_combine(h, tool::hash_uint32(uint32_t(o.key)));
  h = tool::hash_combine(h, uint32_t(o.key >> 32));
  return tool::hash_combine(h, o.kind);
}

uint64_t timer_list::widen(uint32_t now) {
  // Starts a wrap above zero, so that a time a little before the first one stays positive.
  if (clock_ == 0) clock_ = (uint64_t(1) << 32) | now;
  clock_ += uint64_t(int64_t(int32_t(now - uint32_t(clock_))));
  return clock_;
}

timer_record* timer_list::find(uint64_t id) {
  auto it = records_.find(id);
  return it == records_.end() ? nullptr : &it->second;
}

timer_record* timer_list::find(const element* e, uint64_t key, uint32_t kind) {
  auto owned = owners_.find({e, key, kind});
  if (owned == owners_.end()) return nullptr;
  timer_record* r = find(owned->second);
  // A record whose element went is no longer the timer of a new element at the same address.
  return r && r->target.ptr() == e && r->for_element == (e != nullptr) ? r : nullptr;
}

void timer_list::arm(timer_record& r, uint32_t now) {
  r.due = now + r.interval;
  r.wide_due = widen(now) + r.interval;
  r.armed = ++arming_;
  owners_[owner_of(r)] = r.id;
  due_order_.emplace(r.wide_due, r.armed, r.id);
}

void timer_list::unindex(const timer_record& r) {
  auto owned = owners_.find(owner_of(r));
  if (owned != owners_.end() && owned->second == r.id) owners_.erase(owned);
  due_order_.erase({r.wide_due, r.armed, r.id});
}

timer_record& timer_list::add(timer_record record, uint32_t now) {
  record.armed_for = record.for_element ? record.target.ptr() : nullptr;
  timer_record& r = records_.insert_or_assign(record.id, std::move(record)).first->second;
  arm(r, now);
  return r;
}

timer_list::taken timer_list::take(uint64_t id) {
  taken node = records_.extract(id);
  if (node) unindex(node.mapped());
  return node;
}

bool timer_list::put_back(taken record, uint32_t now) {
  if (!record) return false;
  const timer_record& back = record.mapped();
  if (find(back.armed_for, back.key, back.kind)) return false;
  timer_record& r = records_.insert(std::move(record)).position->second;
  arm(r, now);
  return true;
}

bool timer_list::remove(uint64_t id) { return !take(id).empty(); }

void timer_list::due_ids(uint32_t now, tool::array<uint64_t>& out) {
  uint64_t wide_now = widen(now);
  for (const due_place& place : due_order_) {
    if (std::get<0>(place) > wide_now) break;
    out.push(std::get<2>(place));
  }
}

}  // namespace html
