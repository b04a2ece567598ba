// The view's timer records, found by id and by owner (element, key, kind) in constant time and
// kept in due order, oldest due first (the first armed of equals), so that however many are
// pending, arming, killing and firing one stays cheap. Arming, taking and firing are defined
// here so that the view's timer path compiles them in place: a script timer costs one of each.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "html/view/slot_table.h"
#include "tool/resource.h"
#include "tool/weak.h"

namespace html {

class element;

struct timer_record {
  tool::weak_handle<element> target;
  bool for_element = false;
  uint64_t id = 0;
  uint64_t key = 0;
  uint32_t interval = 0;
  uint32_t due = 0;
  uint32_t kind = 0;
  uint64_t window_cookie = 0;
  tool::handle<tool::resource> extra;
  // Killed while it was delivered, out of the list: it must not go back.
  bool killed = false;
  // The list's own: the element it was armed for (a key only, never followed) and its place in
  // due order, the due time on a clock that does not wrap and the serial of its arming.
  const element* armed_for = nullptr;
  uint64_t wide_due = 0;
  uint64_t armed = 0;
};

class timer_list {
public:
  // The listed records, in no particular order.
  class const_iterator {
  public:
    const_iterator(const std::vector<timer_record>& slots, size_t at) : slots_(slots), at_(at) { skip_free(); }
    const timer_record& operator*() const { return slots_[at_]; }
    const timer_record* operator->() const { return &slots_[at_]; }
    const_iterator& operator++() {
      ++at_;
      skip_free();
      return *this;
    }
    bool operator!=(const const_iterator& o) const { return at_ != o.at_; }

  private:
    void skip_free() {
      while (at_ < slots_.size() && slots_[at_].armed == 0) ++at_;
    }
    const std::vector<timer_record>& slots_;
    size_t at_;
  };
  const_iterator begin() const { return const_iterator(slots_, 0); }
  const_iterator end() const { return const_iterator(slots_, slots_.size()); }

  size_t length() const { return slots_.size() - free_.size(); }
  bool is_empty() const { return length() == 0; }

  timer_record* find(uint64_t id) {
    uint32_t slot = by_id_.find(id);
    return slot == by_id_.none ? nullptr : &slots_[slot];
  }
  // The timer of the element (null: the view's own) with that key and kind.
  timer_record* find(const element* e, uint64_t key, uint32_t kind);
  // Lists the record (its id new to the list), due its interval after now.
  timer_record& add(timer_record&& record, uint32_t now);
  // Moves the record of the id out of the list; false when there is none.
  bool take(uint64_t id, timer_record& out);
  // Moves a listed record out of the list.
  timer_record take(timer_record& listed);
  // Back in the list, due its interval after now; false, dropping it, when a timer of the same
  // owner was armed meanwhile and so replaced it.
  bool put_back(timer_record&& record, uint32_t now);
  bool remove(uint64_t id);
  // The record, which stays listed, due its interval after now.
  void rearm(timer_record& r, uint32_t now);
  // Calls fire(listed record) for each timer due at now, oldest due first, without allocating;
  // those that fire arms wait for the next call. A record that fire leaves listed as it was
  // stays due. The record is the list's: arming another may move it, so fire takes it out (or
  // notes its id) before it arms any.
  template <class F>
  void fire_due(uint32_t now, F&& fire);

private:
  struct owner {
    const element* e;
    uint64_t key;
    uint32_t kind;
    bool operator==(const owner&) const = default;
  };
  struct owner_hash {
    size_t operator()(const owner& o) const;
  };
  struct id_hash {
    size_t operator()(uint64_t id) const;
  };
  // A record's place in due order; one whose record went or was armed again is stale.
  struct due_place {
    uint64_t wide_due;
    uint64_t armed;
    uint32_t slot;
  };
  // Earliest due, then first armed, on top of the heap.
  struct later {
    bool operator()(const due_place& a, const due_place& b) const {
      return a.wide_due != b.wide_due ? a.wide_due > b.wide_due : a.armed > b.armed;
    }
  };

  static owner owner_of(const timer_record& r) { return {r.armed_for, r.key, r.kind}; }
  // The tick count on a clock that counts on where the 32-bit one wraps.
  uint64_t widen(uint32_t now);
  bool is_current(const due_place& p) const { return slots_[p.slot].armed == p.armed; }
  void push_due(const due_place& p);
  void sweep_stale();
  // The next place due at now and armed before the serial last, out of due order.
  bool pop_due(uint64_t wide_now, uint64_t last, due_place& out);
  void keep_unfired(size_t mark);

  // A free slot's record has armed 0.
  std::vector<timer_record> slots_;
  std::vector<uint32_t> free_;
  slot_table<uint64_t, id_hash> by_id_;
  slot_table<owner, owner_hash> by_owner_;
  // A heap, earliest due (then first armed) on top.
  std::vector<due_place> due_order_;
  // Places popped by the calls of fire_due under way whose records did not fire, each call's
  // above those of the calls it runs within.
  std::vector<due_place> unfired_;
  uint64_t clock_ = 0;
  uint64_t arming_ = 0;
};

inline size_t timer_list::id_hash::operator()(uint64_t id) const {
  uint64_t h = id * 0x9E3779B97F4A7C15ull;
  return size_t(h ^ (h >> 29));
}

inline size_t timer_list::owner_hash::operator()(const owner& o) const {
  constexpr uint64_t golden = 0x9E3779B97F4A7C15ull;
  uint64_t h = reinterpret_cast<uintptr_t>(o.e) * golden;
  h = (h ^ o.key) * golden;
  h = (h ^ o.kind) * golden;
  return size_t(h ^ (h >> 29));
}

inline timer_record* timer_list::find(const element* e, uint64_t key, uint32_t kind) {
  uint32_t slot = by_owner_.find({e, key, kind});
  if (slot == by_owner_.none) return nullptr;
  timer_record* r = &slots_[slot];
  // A record whose element went is no longer the timer of a new element at the same address.
  return r->target.ptr() == e && r->for_element == (e != nullptr) ? r : nullptr;
}

inline uint64_t timer_list::widen(uint32_t now) {
  // Starts a wrap above zero, so that a time a little before the first one stays positive.
  if (clock_ == 0) clock_ = (uint64_t(1) << 32) | now;
  clock_ += uint64_t(int64_t(int32_t(now - uint32_t(clock_))));
  return clock_;
}

inline void timer_list::push_due(const due_place& p) {
  // Stale places are swept out once they outnumber the current ones.
  if (due_order_.size() >= 2 * length() + 64) sweep_stale();
  due_order_.push_back(p);
  std::push_heap(due_order_.begin(), due_order_.end(), later{});
}

inline timer_record& timer_list::add(timer_record&& record, uint32_t now) {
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

inline timer_record timer_list::take(timer_record& listed) {
  uint32_t slot = uint32_t(&listed - slots_.data());
  by_id_.erase(listed.id);
  by_owner_.erase(owner_of(listed), slot);
  // The move leaves the slot's handles empty; armed 0 marks it free.
  timer_record out(std::move(listed));
  listed.armed = 0;
  free_.push_back(slot);
  return out;
}

// Places armed after the call began sort after every place that was due when it began: their
// due is at least that now, and they were armed later.
inline bool timer_list::pop_due(uint64_t wide_now, uint64_t last, due_place& out) {
  while (!due_order_.empty()) {
    const due_place& top = due_order_.front();
    if (top.wide_due > wide_now || top.armed > last) return false;
    out = top;
    std::pop_heap(due_order_.begin(), due_order_.end(), later{});
    due_order_.pop_back();
    if (is_current(out)) return true;
  }
  return false;
}

template <class F>
void timer_list::fire_due(uint32_t now, F&& fire) {
  uint64_t wide_now = widen(now);
  uint64_t last = arming_;
  size_t mark = unfired_.size();
  due_place p;
  while (pop_due(wide_now, last, p)) {
    fire(slots_[p.slot]);
    if (is_current(p)) unfired_.push_back(p);
  }
  if (unfired_.size() != mark) keep_unfired(mark);
}

}  // namespace html
