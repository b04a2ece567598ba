// The pool behind the CSS script name table: wide names compared exactly.
#pragma once

#include "tool/containers/pool.h"
#include "tool/text/string.h"

namespace tool::eval {

struct name_traits {
  static uint32_t hash(const ustring& s) { return hash_of(s); }
  static uint32_t hash(wchars s) { return hash_of(s); }
  static bool equal(const ustring& a, wchars b) { return a.to_slice() == b; }
};

using name_pool = pool<ustring, name_traits>;

}  // namespace tool::eval
