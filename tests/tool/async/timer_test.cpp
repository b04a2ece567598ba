/*
 * Checks timers on a libuv dispatcher: when they fire, how they are cancelled, and who keeps them
 * alive. A timer is created with the fixture's dispatcher d and runs its callback while pump_until
 * drives the loop, so the captured counter needs no lock. An early shutdown, or dropping d,
 * finishes the timer with the counter still at 0.
 */
#include "tool/async/timer.h"

#include <gtest/gtest.h>
#include <uv.h>

#include <atomic>

#include "tool/async/dispatch.h"
#include "tool/async/dispatcher_fixture.h"

namespace tool::async {
namespace {


using TimerTest = testing::dispatcher_fixture;

TEST_F(TimerTest, FiresOnceThenFinishesAndIsReaped) {
  int calls = 0;
  weak_handle<entity> watch;
  {
    auto* t = new timer(d.ptr(), [&] { ++calls; }, 10);
    // Only a weak handle is kept, so the dispatcher side holds the timer, and watch empties once
    // it is reaped.
    watch = t;
    EXPECT_TRUE(t->is_alive());
  }
  EXPECT_TRUE(pump_until([&] { return !watch; }));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(d->pump());
}

TEST_F(TimerTest, ShutdownBeforeFiringCancelsIt) {
  int calls = 0;
  handle<timer> t(new timer(d.ptr(), [&] { ++calls; }, 10));
  t->shutdown();
  EXPECT_TRUE(pump_until([&] { return t->is_finished(); }));
  EXPECT_FALSE(t->is_alive());
  EXPECT_FALSE(t->is_linked());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(t->get_type_name(), chars("tool.timer"));
  EXPECT_TRUE(t->is_of_type(resource_x<entity>::type_id()));
}

TEST_F(TimerTest, DefaultDelayIsFiveSeconds) {
  handle<timer> t(new timer(d.ptr(), [] {}));
  uint64_t due = 0;
  uv_walk(d->uv_loop(), [](uv_handle_t* h, void* out) {
    // If no timer is on the loop, due stays 0 and the lower bound below fails.
    if (h->type == UV_TIMER) *static_cast<uint64_t*>(out) = uv_timer_get_due_in(reinterpret_cast<uv_timer_t*>(h));
  }, &due);
  EXPECT_GT(due, timer::default_delay_ms - 100);
  EXPECT_LE(due, timer::default_delay_ms);
  t->shutdown();
}

TEST_F(TimerTest, WakesTheViewLayerOnlyOutsideAPump) {
  static std::atomic<int> wakes{0};
  wakes = 0;
  set_wake_hook([] { ++wakes; });
  handle<timer> outside(new timer(d.ptr(), [] {}));
  EXPECT_EQ(wakes, 1);
  handle<timer> inside;
  d->post([&] { inside = new timer(d.ptr(), [] {}); });
  d->pump();
  // One wake came from creating outside and one from the post; creating inside the pump adds none.
  EXPECT_EQ(wakes, 2);  // the post's wake only
  set_wake_hook(nullptr);
  outside->shutdown();
  inside->shutdown();
}

TEST_F(TimerTest, DispatcherShutdownClosesAPendingTimer) {
  int calls = 0;
  handle<timer> t(new timer(d.ptr(), [&] { ++calls; }));
  d.reset();  // closes the loop cleanly: no busy retries
  EXPECT_TRUE(t->is_finished());
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace tool::async
