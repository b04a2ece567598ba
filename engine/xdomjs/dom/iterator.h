// The native side of script iterators: the "Iterator" class's objects hold one, and its next()
// asks it for the next step result.
#pragma once

#include "quickjs.h"
#include "tool/resource.h"

namespace qjs {

class iterator : public tool::resource {
public:
  // A new step result object: {value: the next item} or {done: true}; the exception marker
  // when stepping throws.
  virtual JSValue iterator_next(JSContext* ctx) = 0;
};

}  // namespace qjs
