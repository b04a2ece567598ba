// Counted callables for work that runs later, on another thread: a view's posted work holds
// them until its thread drains the queue, and a waiting caller watches the done flag.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "tool/resource.h"

namespace tool {

class functor : public resource {
public:
  // Runs the work; true when it is done, false when the queue should run it again.
  virtual bool invoke() = 0;
  virtual bool equals(const functor&) const { return false; }
};

// A copied function run once; done is set after it has returned, so a waiter that sees done
// also sees everything the function wrote.
class function_functor : public functor {
public:
  explicit function_functor(std::function<void()> f) : func(std::move(f)) {}
  // An empty function throws std::bad_function_call.
  bool invoke() override {
    func();
    done.exchange(1);
    return true;
  }
  bool is_done() const { return done.load() != 0; }

  std::function<void()> func;
  std::atomic<uint32_t> done{0};
};

}  // namespace tool
