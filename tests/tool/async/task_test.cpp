// Thread-pool tasks: the work on a pool thread, the completion on the creating thread when
// its dispatcher pumps, cancels of work still queued, and owners that let go early.
#include "tool/async/task.h"

#include <gtest/gtest.h>
#include <processthreadsapi.h>

#include <atomic>
#include <thread>

#include "tool/async/dispatcher_fixture.h"
#include "tool/async/pool_blocker.h"

namespace tool::async {
namespace {

class recording_task : public task {
public:
  using task::task;

  std::atomic<uint32_t> ran_on{0};
  uint32_t completed_on = 0;
  int completions = 0;
  bool cancelled = false;

protected:
  void run() override { ran_on = GetCurrentThreadId(); }
  void completed(bool was_cancelled) override {
    completed_on = GetCurrentThreadId();
    ++completions;
    cancelled = was_cancelled;
  }
};

class TaskTest : public testing::dispatcher_fixture {};

TEST_F(TaskTest, WorkRunsOnThePoolAndCompletesOnTheCreatingThread) {
  handle<recording_task> t(new recording_task(d.ptr()));
  EXPECT_TRUE(t->is_finished()) << "not started yet";
  ASSERT_TRUE(t->start());
  EXPECT_FALSE(t->start()) << "a task runs once";
  EXPECT_TRUE(t->is_alive());
  EXPECT_TRUE(d->has_pending_work());
  ASSERT_TRUE(pump_until([&] { return t->completions > 0; }));
  EXPECT_NE(t->ran_on.load(), 0u);
  EXPECT_NE(t->ran_on.load(), GetCurrentThreadId());
  EXPECT_EQ(t->completed_on, GetCurrentThreadId());
  EXPECT_EQ(t->completions, 1);
  EXPECT_FALSE(t->cancelled);
  EXPECT_TRUE(t->is_finished());
  EXPECT_FALSE(d->has_pending_work());
  EXPECT_EQ(t->get_ref_count(), 1) << "the work's reference and the list's are gone";
}

// With every pool thread held, a further task waits in libuv's queue, where shutdown cancels it.
TEST_F(TaskTest, ShutdownCancelsWorkThatHasNotStarted) {
  testing::pool_blocker busy(d->uv_loop());
  handle<recording_task> queued(new recording_task(d.ptr()));
  ASSERT_TRUE(queued->start());
  queued->shutdown();
  std::thread([&] { queued->shutdown(); }).join();  // another thread's shutdown does nothing
  ASSERT_TRUE(pump_until([&] { return queued->completions > 0; }));
  EXPECT_TRUE(queued->cancelled);
  EXPECT_EQ(queued->ran_on.load(), 0u);
  busy.release();
  EXPECT_TRUE(pump_until([&] { return !d->has_pending_work(); }));
}

TEST_F(TaskTest, ATaskItsOwnerLetGoOfStillCompletes) {
  auto* t = new recording_task(d.ptr());
  weak_handle<recording_task> watch(t);
  {
    handle<recording_task> owner(t);
    ASSERT_TRUE(t->start());
  }
  ASSERT_TRUE(pump_until([&] { return !d->has_pending_work(); }));
  EXPECT_EQ(watch.ptr(), nullptr) << "released once completed and reaped";
}

TEST_F(TaskTest, ADispatcherShuttingDownCancelsQueuedWork) {
  testing::pool_blocker busy(d->uv_loop());
  handle<recording_task> queued(new recording_task(d.ptr()));
  ASSERT_TRUE(queued->start());
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    busy.release();
  });
  d.reset();  // stops the entities: the queued work is cancelled, the running work waited for
  opener.join();
  EXPECT_EQ(queued->completions, 1);
  EXPECT_TRUE(queued->cancelled);
}

}  // namespace
}  // namespace tool::async
