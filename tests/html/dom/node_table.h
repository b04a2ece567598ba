// The nodes a walk of a test has met, each with a value: open addressing on the node's address,
// so that a check of a tree a hundred thousand levels deep makes no allocation per node.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "html/dom/node.h"

namespace dom_test {

template <class Value>
class node_table {
public:
  // false, leaving the value as it was, when the node was met before
  bool add(const html::node* n, Value value) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    slot& s = slot_of(n);
    if (s.key) return false;
    s = {n, value};
    ++used_;
    return true;
  }

  // the value of a node met, or null for a node never met
  const Value* find(const html::node* n) const {
    if (slots_.empty()) return nullptr;
    const slot& s = const_cast<node_table*>(this)->slot_of(n);
    return s.key ? &s.value : nullptr;
  }

private:
  struct slot {
    const html::node* key = nullptr;
    Value value{};
  };

  slot& slot_of(const html::node* n) {
    size_t mask = slots_.size() - 1;
    size_t i = size_t((reinterpret_cast<uintptr_t>(n) >> 4) * 0x9E3779B97F4A7C15ull >> shift_);
    while (slots_[i].key && slots_[i].key != n) i = (i + 1) & mask;
    return slots_[i];
  }

  void grow() {
    std::vector<slot> old(std::max<size_t>(64, slots_.size() * 2));
    old.swap(slots_);
    shift_ = 64 - std::countr_zero(slots_.size());
    for (const slot& s : old)
      if (s.key) slot_of(s.key) = s;
  }

  std::vector<slot> slots_;
  size_t used_ = 0;
  int shift_ = 64;
};

}  // namespace dom_test
