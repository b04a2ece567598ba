// The states of a waited-for call: queued to running to done, or queued to cancelled (the
// waiter gave up first) or to dropped (the view let it go); each move is one compare-exchange,
// so the work runs at most once and never after a cancel. A move that settles the call wakes its
// waiter: it takes the waiter's lock after the move, so the waiter either saw the new state
// or already sleeps.
#include "html/view/ui_call.h"

#include <chrono>

namespace html {

namespace {
thread_local ui_call* running_call = nullptr;
}  // namespace

bool ui_call::invoke() {
  state expected = state::queued;
  if (!state_.compare_exchange_strong(expected, state::running, std::memory_order_acq_rel)) return true;
  // Also when the work throws, the waiter learns that it ended.
  struct finish {
    ui_call* self;
    ui_call* outer = std::exchange(running_call, self);
    ~finish() {
      running_call = outer;
      self->state_.store(state::done, std::memory_order_release);
      self->wake_waiter();
    }
  } finishing{this};
  run();
  return true;
}

void ui_call::drop() {
  state expected = state::queued;
  if (state_.compare_exchange_strong(expected, state::dropped, std::memory_order_acq_rel)) wake_waiter();
}

void ui_call::give_up() {
  abandoned_.store(true, std::memory_order_release);
  state expected = state::queued;
  state_.compare_exchange_strong(expected, state::cancelled, std::memory_order_acq_rel);
}

void ui_call::wake_waiter() {
  { std::lock_guard<std::mutex> guard(settle_lock_); }
  settled_.notify_all();
}

ui_call::state ui_call::wait_settled(uint64_t ms) {
  auto settled = [this] {
    state s = get_state();
    return s != state::queued && s != state::running;
  };
  std::unique_lock<std::mutex> guard(settle_lock_);
  settled_.wait_for(guard, std::chrono::milliseconds(ms), settled);
  return get_state();
}

bool ui_call::caller_waits() { return !running_call || !running_call->abandoned_.load(std::memory_order_acquire); }

}  // namespace html
