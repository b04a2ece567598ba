// The reader of the input's bytes that script-generating fuzz targets pick from, and the run of
// a generated script whose error is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "quickjs.h"

class fuzz_script_bytes {
public:
  fuzz_script_bytes(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

  bool more() const { return p_ < end_; }
  // The next byte; 0 past the end.
  uint8_t next() { return p_ < end_ ? *p_++ : 0; }
  std::string pick(std::initializer_list<const char*> words) { return words.begin()[next() % words.size()]; }
  // Up to most steps while bytes are left, each in a try block of its own.
  template <class Step>
  std::string tried_steps(int most, Step&& step) {
    std::string out;
    for (int n = 0; n < most && more(); ++n) out += "try {" + step() + "} catch (e) {}\n";
    return out;
  }

private:
  const uint8_t* p_;
  const uint8_t* end_;
};

inline void fuzz_run_script(JSContext* ctx, const std::string& text) {
  JSValue r = JS_Eval(ctx, text.c_str(), text.size(), "fuzz.js", JS_EVAL_TYPE_GLOBAL);
  if (JS_IsException(r)) JS_FreeValue(ctx, JS_GetException(ctx));
  JS_FreeValue(ctx, r);
}
