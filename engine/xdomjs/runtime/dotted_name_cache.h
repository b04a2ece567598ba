// The atoms of the dotted names a context was last asked to resolve, so that a host calling the
// same function again and again reads its properties without interning the name's text anew.
// Only the interning is saved: every resolution still reads each property, so a function
// replaced by a script is found as it is now.
#pragma once

#include "quickjs.h"
#include "tool/containers/array.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace qjs {

class dotted_name_cache {
public:
  dotted_name_cache() = default;
  dotted_name_cache(const dotted_name_cache&) = delete;
  dotted_name_cache& operator=(const dotted_name_cache&) = delete;
  // Needs the runtime of the atoms alive.
  ~dotted_name_cache();

  // As resolve_dotted_name, for a zero-terminated name.
  JSValue resolve(JSContext* ctx, JSValueConst root, const char* name);

private:
  struct entry {
    tool::string name;
    tool::array<JSAtom> path;
  };
  // Few: hosts call a handful of names; past that the oldest entry is taken again.
  static constexpr unsigned capacity = 8;

  // The entry for the name, interned into the next slot when none holds it; null for a text that
  // is no dotted name. The entry found last is tried first.
  const entry* find_or_intern(JSContext* ctx, const char* name);

  JSRuntime* rt_ = nullptr;
  entry entries_[capacity];
  unsigned next_ = 0;
  unsigned last_ = 0;
};

}  // namespace qjs
