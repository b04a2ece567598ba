// A linear list: at most 200 entries, searched by identity from the oldest.
#include "xdomjs/runtime/reference_registry.h"

namespace qjs {

uint64_t reference_registry::register_reference(JSValueConst v) {
  hvalue held(v);
  for (const entry& e : entries_)
    if (e.value.same(held)) return e.key;
  if (entries_.size() >= capacity) entries_.remove(0);
  entries_.push(entry{++last_key_, std::move(held)});
  return last_key_;
}

hvalue reference_registry::find(uint64_t key) const {
  for (const entry& e : entries_)
    if (e.key == key) return e.value;
  return hvalue();
}

}  // namespace qjs
