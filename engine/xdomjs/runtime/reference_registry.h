// The objects an inspector was told about, by key: a short list per context that keeps its
// values alive so that the inspector can ask for their members later. Keys come from the
// context's own counter, so no heap address ever reaches a script, and one object keeps its key
// while it stays listed.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "xdomjs/runtime/hvalue.h"

namespace qjs {

class reference_registry {
public:
  static constexpr size_t capacity = 200;

  // The value's key; a value not listed yet is appended, the oldest entry going first when
  // the list is full.
  uint64_t register_reference(JSValueConst v);
  // The value listed under the key, or the empty holder.
  hvalue find(uint64_t key) const;
  size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

private:
  struct entry {
    uint64_t key;
    hvalue value;
  };
  tool::array<entry> entries_;
  uint64_t last_key_ = 0;
};

}  // namespace qjs
