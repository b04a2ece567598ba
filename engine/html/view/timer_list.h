// The view's timer records, found by id and by owner (element, key, kind) in constant time and
// kept in due order, oldest due first (the first armed of equals), so that however many are
// pending, arming, killing and firing one stays cheap.
#pragma once

#include <cstdint>
#include <set>
#include <tuple>
#include <unordered_map>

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
  // The list's own: the element it was armed for (a key only, never followed) and its place in
  // due order, the due time on a clock that does not wrap and the serial of its arming.
  const element* armed_for = nullptr;
  uint64_t wide_due = 0;
  uint64_t armed = 0;
};

class timer_list {
  using records = std::unordered_map<uint64_t, timer_record>;

public:
  // A record taken out of the list; put back, it keeps its storage.
  using taken = records::node_type;

  class const_iterator {
  public:
    explicit const_iterator(records::const_iterator at) : at_(at) {}
    const timer_record& operator*() const { return at_->second; }
    const timer_record* operator->() const { return &at_->second; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const const_iterator& o) const { return at_ != o.at_; }

  private:
    records::const_iterator at_;
  };
  const_iterator begin() const { return const_iterator(records_.begin()); }
  const_iterator end() const { return const_iterator(records_.end()); }

  size_t length() const { return records_.size(); }
  bool is_empty() const { return records_.empty(); }

  timer_record* find(uint64_t id);
  // The timer of the element (null: the view's own) with that key and kind.
  timer_record* find(const element* e, uint64_t key, uint32_t kind);
  // Lists the record (its id new to the list), due its interval after now.
  timer_record& add(timer_record record, uint32_t now);
  // Out of the list; empty when the id has no record.
  taken take(uint64_t id);
  // Back in the list, due its interval after now; false, dropping it, when a timer of the same
  // owner was armed meanwhile and so replaced it.
  bool put_back(taken record, uint32_t now);
  bool remove(uint64_t id);
  // The ids due at now, oldest due first.
  void due_ids(uint32_t now, tool::array<uint64_t>& out);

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
  using due_place = std::tuple<uint64_t, uint64_t, uint64_t>;  // wide due, arming, id

  static owner owner_of(const timer_record& r) { return {r.armed_for, r.key, r.kind}; }
  // The tick count on a clock that counts on where the 32-bit one wraps.
  uint64_t widen(uint32_t now);
  void arm(timer_record& r, uint32_t now);
  // Drops the record's owner entry and due place, when they are still its own.
  void unindex(const timer_record& r);

  records records_;
  std::unordered_map<owner, uint64_t, owner_hash> owners_;
  std::set<due_place> due_order_;
  uint64_t clock_ = 0;
  uint64_t arming_ = 0;
};

}  // namespace html
