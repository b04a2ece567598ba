// The constant pool of a program, under the program's lock for every addition and read, and the
// identity of a program: equality and a hash over its code and constants.
#include "tool/eval/conduit.h"

#include <algorithm>

namespace tool::eval {

uint32_t conduit::add_constant(const value& v) {
  auto_lock guard(constants_.get_lock());
  return uint32_t(constants_.find_or_add(v));
}

value conduit::constant(uint32_t index) {
  auto_lock guard(constants_.get_lock());
  return constants_.item_at(int64_t(index));
}

uint32_t conduit::own_hash() const {
  uint32_t h = hash_.load(std::memory_order_relaxed);
  if (h) return h;
  uint32_t constants = 0;
  {
    auto_lock guard(constants_.get_lock());
    for (size_t i = 0, n = constants_.size(); i < n; ++i)
      constants = hash_combine(constants, constants_.item_at(int64_t(i)).hash());
  }
  h = murmur_hash(code.begin(), code.length()) ^ constants;
  hash_.store(h, std::memory_order_relaxed);
  return h;
}

uint32_t conduit::hash() const {
  uint32_t h = own_hash();
  return next ? h ^ next->hash() : h;
}

bool conduit::equals(const conduit& other) const {
  const conduit* a = this;
  const conduit* b = &other;
  for (; a && b; a = a->next.ptr(), b = b->next.ptr()) {
    if (a == b) return true;
    if (a->own_hash() != b->own_hash() || a->code.length() != b->code.length()) return false;
    if (!std::equal(a->code.begin(), a->code.end(), b->code.begin())) return false;
    // Locks in address order, so that two threads comparing the same pair cannot deadlock.
    auto_lock guard_first((a < b ? a : b)->constants_.get_lock());
    auto_lock guard_second((a < b ? b : a)->constants_.get_lock());
    size_t n = a->constants_.size();
    if (n != b->constants_.size()) return false;
    for (size_t i = 0; i < n; ++i)
      if (!constant_traits::equal(a->constants_.item_at(int64_t(i)), b->constants_.item_at(int64_t(i)))) return false;
  }
  return a == b;
}

}  // namespace tool::eval
