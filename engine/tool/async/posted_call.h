// A call posted to a thread's dispatcher. A poster that waits passes a semaphore and a flag:
// the call signals once, after running or, when it is dropped unrun, from its destruction
// with the flag left false, so that no waiter is left hanging.
#pragma once

#include <functional>

#include "tool/resource.h"

namespace tool::async {

class posted_call : public resource {
public:
  explicit posted_call(std::function<void()> call, void* done = nullptr, bool* ran = nullptr)
      : call_(std::move(call)), done_(done), ran_(ran) {}
  ~posted_call() override;

  // Invokes the call (an empty callable throws std::bad_function_call), then signals.
  void run();

  chars get_type_name() const override { return "tool.posted_call"; }

private:
  void signal(bool ran);

  std::function<void()> call_;
  void* done_;  // the waiter's semaphore, or null
  bool* ran_;
};

}  // namespace tool::async
