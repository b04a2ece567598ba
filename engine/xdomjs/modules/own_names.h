// The own property names of an object, as the engine lists them, released with the list.
#pragma once

#include "quickjs.h"
#include "xdomjs/runtime/om_error.h"

namespace qjs {

// Throws exec_exception when the engine could not list them.
class own_names {
public:
  own_names(JSContext* ctx, JSValueConst obj, int flags) : ctx_(ctx) {
    if (JS_GetOwnPropertyNames(ctx, &names_, &count_, obj, flags) < 0) throw exec_exception();
  }
  ~own_names() {
    for (uint32_t i = 0; i < count_; ++i) JS_FreeAtom(ctx_, names_[i].atom);
    js_free(ctx_, names_);
  }
  own_names(const own_names&) = delete;
  own_names& operator=(const own_names&) = delete;
  const JSPropertyEnum* begin() const { return names_; }
  const JSPropertyEnum* end() const { return names_ + count_; }
  uint32_t size() const { return count_; }

private:
  JSContext* ctx_;
  JSPropertyEnum* names_ = nullptr;
  uint32_t count_ = 0;
};

}  // namespace qjs
