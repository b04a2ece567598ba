// The per-thread dispatcher: the thread's event loop, the calls other threads post to it, and
// the list of the thread's entities. It never blocks and never runs by itself: the thread's
// idle processing pumps it, and the pump says whether work remains.
#pragma once

#include <atomic>
#include <functional>

#include "tool/containers/array.h"
#include "tool/lock.h"
#include "tool/resource.h"
#include "tool/weak.h"

struct uv_loop_s;

namespace tool::async {

class entity;
class root_entity;
class posted_call;

class dispatch : public resource, public weakable {
public:
  // The calling thread's dispatcher, created on first use; never null.
  static dispatch* current();

  // Runs the posted calls, then the loop without blocking (at most max_loop_runs times while
  // it stays alive), then reaps finished entities. True when work remains.
  bool pump();
  // Drops finished entities from the list.
  void reap_finished();
  // What pump would answer, without running anything.
  bool has_pending_work();

  // From any thread: queues a call for the owning thread's next pump and wakes it.
  void post(std::function<void()> call);
  // From another thread: posts and waits until the call has run (true) or was dropped unrun
  // by the dispatcher's shutdown (false). On the owning thread the call runs at once.
  bool post_and_wait(std::function<void()> call);

  uv_loop_s* uv_loop() const { return loop_; }
  root_entity* root() const { return root_; }
  bool is_pumping() const { return pump_depth_ > 0; }

  chars get_type_name() const override { return "tool.dispatch"; }

  static constexpr int max_loop_runs = 16;
  static constexpr int max_close_attempts = 16;
  static constexpr unsigned close_retry_ms = 20;

protected:
  // Shuts the dispatcher down: stops the entities and closes the loop.
  void before_final_release() override;
  // The last reference may go inside a pump (a posted call dropping the last view): the
  // shutdown then waits for that pump to finish.
  void final_release() override;

private:
  class pump_scope;
  dispatch();
  ~dispatch() override;
  void enqueue(handle<posted_call> call);
  void stop_entities();
  void close_loop();
  void detach_entities();

  uv_loop_s* loop_;
  mutex lock_;  // guards queue_ only
  root_entity* root_;
  array<handle<posted_call>> queue_;
  std::atomic<bool> queued_{false};  // queue_ is not empty: read without the lock
  uint32_t owner_thread_;
  int pump_depth_ = 0;
  bool release_deferred_ = false;
  bool shutting_down_ = false;
};

// The view layer installs the function that wakes its most recent root view; entities call
// it when they start work on a loop, and posting calls it for the owning thread.
void set_wake_hook(void (*hook)());
void wake();

// The event loop of the calling thread's dispatcher (made on first use), on which the script
// system module makes every handle and request. The thread's idle processing is scheduled
// first, so that its idle hook soon runs the loop with what the caller starts there.
uv_loop_s* current_loop();

}  // namespace tool::async
