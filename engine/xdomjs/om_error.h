// The native exceptions through which binding code raises script errors: each raises its own
// script error class with the message as its whole text, and returns the exception marker.
#pragma once

#include <stdexcept>

#include "quickjs.h"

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

}  // namespace om
}  // namespace qjs
