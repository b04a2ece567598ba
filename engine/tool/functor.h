// Counted callables for work that runs later, on another thread: a view's posted work holds
// them until its thread drains the queue, or drops them unrun when the view goes.
#pragma once

#include <functional>

#include "tool/resource.h"

namespace tool {

class functor : public resource {
public:
  // Runs the work; true when it is done, false when the queue should run it again.
  virtual bool invoke() = 0;
  virtual bool equals(const functor&) const { return false; }
  // The queue let go of the functor without running it (its view is being destroyed).
  virtual void drop() {}
};

// A copied function run once, for work nobody waits for.
class function_functor : public functor {
public:
  explicit function_functor(std::function<void()> f) : func(std::move(f)) {}
  // An empty function throws std::bad_function_call.
  bool invoke() override {
    func();
    return true;
  }

  std::function<void()> func;
};

}  // namespace tool
