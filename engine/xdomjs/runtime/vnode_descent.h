// Building, kid normalisation and patching recurse once per level of a vnode tree. Each level
// they enter is recorded for the thread, so that a tree deeper than max_vnode_depth, or one
// that holds itself, ends in a RangeError before the native stack does.
#pragma once

#include <cstddef>

#include "quickjs.h"

namespace qjs {

constexpr size_t max_vnode_depth = 512;

class vnode_descent {
public:
  // Throws om::range_error "vnode tree too deep" or "cyclic vnode tree" (the value is an object
  // met on the way down already).
  explicit vnode_descent(JSValueConst v);
  ~vnode_descent();
  vnode_descent(const vnode_descent&) = delete;
  vnode_descent& operator=(const vnode_descent&) = delete;
};

}  // namespace qjs
