// Work posted to a view's thread for a caller that waits for it. The call is shared by the
// caller and the view's queue, and it owns whatever the work produces: the caller reads the
// result only once the work is done, so a caller that gave up leaves nothing of its own for
// the work to write into. Giving up cancels work that has not started; work already running
// finishes and its result is dropped with the call; work that the view drops unrun (its window
// is going) ends the wait at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

#include "tool/functor.h"

namespace html {

class ui_call : public tool::functor {
public:
  enum class state : uint32_t { queued, running, done, cancelled, dropped };

  bool invoke() final;
  void drop() final;
  // The waiter gives up: queued work will never run, running work is abandoned.
  void give_up();
  state get_state() const { return state_.load(std::memory_order_acquire); }
  // Waits until the call is done, cancelled or dropped, or for at most `ms`; answers its state.
  // The waiter is woken by the move that settles the call, not by polling.
  state wait_settled(uint64_t ms);

  // Whether the caller of the call running on this thread still waits for it (true when no
  // posted call is running): work calls back into the caller only while it does.
  static bool caller_waits();

protected:
  virtual void run() = 0;

private:
  void wake_waiter();

  std::atomic<state> state_{state::queued};
  std::atomic<bool> abandoned_{false};
  std::mutex settle_lock_;
  std::condition_variable settled_;
};

// A call whose work returns a value, kept in the call until the caller takes it.
template <class R, class F>
class ui_result_call final : public ui_call {
public:
  explicit ui_result_call(F work) : work_(std::move(work)) {}
  R result{};

private:
  void run() override { result = work_(); }
  F work_;
};

// A call whose work returns nothing.
template <class F>
class ui_plain_call final : public ui_call {
public:
  explicit ui_plain_call(F work) : work_(std::move(work)) {}

private:
  void run() override { work_(); }
  F work_;
};

}  // namespace html
