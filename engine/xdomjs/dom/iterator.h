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

// A new Iterator object over the native iterator (one reference taken); every collection hands
// out its iterators through it.
JSValue make_iterator_object(JSContext* ctx, iterator* it);
// Step results: {value} while the walk goes on (the value's reference is taken), {done: true}
// without "value" at its end.
JSValue iteration_value(JSContext* ctx, JSValue value);
JSValue iteration_done(JSContext* ctx);

}  // namespace qjs
