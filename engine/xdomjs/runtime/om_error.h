// The native exceptions through which binding code raises script errors: each raises its own
// script error class with the message as its whole text, and returns the exception marker.
#pragma once

#include <stdexcept>

#include "quickjs.h"
#include "xdomjs/runtime/hvalue.h"

namespace qjs {

// Thrown by native call operations when a script call failed: the thrown value stays pending
// in the runtime for the catcher to report or convert.
struct exec_exception {};

namespace om {

class error : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
  // Throws the script error into ctx and returns the exception marker.
  virtual JSValue raise(JSContext* ctx) const;
};

class type_error : public error {
public:
  using error::error;
  JSValue raise(JSContext* ctx) const override;
};

class range_error : public error {
public:
  using error::error;
  JSValue raise(JSContext* ctx) const override;
};

// An Error of the engine's assertion kind, named "Assertion failed".
class assertion_error : public error {
public:
  using error::error;
  JSValue raise(JSContext* ctx) const override;
};

// Carries a script value back through native code, normally the exception marker of an
// exception already pending in the engine: raising it answers that value and throws nothing
// more. The caller's reference of the value is taken over.
class js_error : public error {
public:
  explicit js_error(JSValue value) : error(""), value_(hvalue::adopt(value)) {}
  JSValue raise(JSContext* ctx) const override { return value_.dup(ctx); }

private:
  hvalue value_;
};

}  // namespace om
}  // namespace qjs
