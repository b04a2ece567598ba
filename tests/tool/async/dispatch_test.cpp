/*
 * Checks what one dispatcher does when pumped: how long it keeps running the libuv loop, which
 * queued calls it takes, and when it lets go of linked entities. The fixture holds the dispatcher,
 * so the thread running a test is the owner that pumps it. State changes come from flags set on
 * probes, from libuv handles started on its loop, and from calls posted by this or other threads.
 * Tests that count wakes install a hook through set_wake_hook and clear it before they end, since
 * it is not tied to the fixture.
 */
#include "tool/async/dispatch.h"

#include <gtest/gtest.h>
#include <uv.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "tool/async/entity.h"
#include "tool/async/dispatcher_fixture.h"

namespace tool::async {
namespace {


// An entity whose state the test sets by hand.
class probe : public entity {
public:
  // The flag belongs to the test and must outlive the probe; with null the destruction goes
  // unrecorded.
  explicit probe(dispatch* d, bool* destroyed = nullptr) : entity(d), destroyed_(destroyed) {}
  ~probe() override {
    if (destroyed_) *destroyed_ = true;
  }
  void shutdown() override {
    ++shutdowns;
    alive = false;
    finished = true;
  }
  bool is_alive() override { return alive; }
  bool is_finished() override { return finished; }

  // Alive and finished are separate answers, so a test can finish a probe without a shutdown. By
  // default a probe is unfinished and survives pumps.
  bool alive = true;
  bool finished = false;
  int shutdowns = 0;

private:
  bool* destroyed_;
};

using DispatchTest = testing::dispatcher_fixture;

TEST_F(DispatchTest, CurrentIsPerThreadAndStable) {
  EXPECT_EQ(dispatch::current(), d.ptr());
  dispatch* other = nullptr;
  std::thread([&] {
    handle<dispatch> mine = dispatch::current();
    other = mine.ptr();
  }).join();
  // Only the address is compared, as the other handle went with its thread. d still exists, so
  // equal pointers would mean a shared dispatcher.
  EXPECT_NE(other, d.ptr());
  EXPECT_EQ(uv_loop_alive(d->uv_loop()), 0);
}

TEST_F(DispatchTest, IdlePumpReportsNoWork) {
  EXPECT_FALSE(d->pump());
  EXPECT_FALSE(d->has_pending_work());
}

// A handle that keeps the loop alive for its first iteration only: the pump stops running
// the loop as soon as it is no longer alive.
TEST_F(DispatchTest, PumpStopsRunningWhenLoopGoesIdle) {
  uv_prepare_t prepare;
  int runs = 0;
  prepare.data = &runs;
  uv_prepare_init(d->uv_loop(), &prepare);
  uv_prepare_start(&prepare, [](uv_prepare_t* p) {
    ++*static_cast<int*>(p->data);
    uv_prepare_stop(p);
  });
  EXPECT_FALSE(d->pump());
  EXPECT_EQ(runs, 1);
  // The handle lives on the stack and libuv finishes a close only while the loop runs, so the pump
  // below must come before the return.
  uv_close(reinterpret_cast<uv_handle_t*>(&prepare), nullptr);
  d->pump();
}

TEST_F(DispatchTest, LiveLoopRunsSixteenTimesPerPump) {
  uv_idle_t idle;
  int runs = 0;
  idle.data = &runs;
  uv_idle_init(d->uv_loop(), &idle);
  // An active idle handle keeps the loop alive and stops it from blocking in its poll, so only the
  // pump's own limit ends the runs.
  uv_idle_start(&idle, [](uv_idle_t* i) { ++*static_cast<int*>(i->data); });
  EXPECT_TRUE(d->pump());
  EXPECT_EQ(runs, dispatch::max_loop_runs);
  EXPECT_TRUE(d->has_pending_work());
  uv_close(reinterpret_cast<uv_handle_t*>(&idle), nullptr);
  EXPECT_FALSE(d->pump());
}

TEST_F(DispatchTest, CallPostedByACallWaitsForTheNextPump) {
  std::vector<int> order;
  d->post([&] {
    order.push_back(1);
    d->post([&] { order.push_back(2); });
  });
  // True because the call that pushes 2 is still queued; the next pump runs it and has nothing
  // left.
  EXPECT_TRUE(d->pump());
  EXPECT_EQ(order, std::vector<int>({1}));
  EXPECT_FALSE(d->pump());
  EXPECT_EQ(order, std::vector<int>({1, 2}));
}

TEST_F(DispatchTest, EmptyCallThrowsAndDropsTheRest) {
  bool later_ran = false;
  d->post(std::function<void()>());
  d->post([&] { later_ran = true; });
  // Calling an empty std::function throws, and the exception leaves through pump.
  EXPECT_THROW(d->pump(), std::bad_function_call);
  EXPECT_FALSE(later_ran);
  // This second pump shows that the later call was discarded, not kept in the queue.
  EXPECT_FALSE(d->pump());
  EXPECT_FALSE(later_ran);
}

TEST_F(DispatchTest, FinishedEntityIsReapedAndDestroyed) {
  bool destroyed = false;
  // No handle is kept: constructing the probe links it, and the list's reference alone keeps p
  // valid until the reaping pump.
  auto* p = new probe(d.ptr(), &destroyed);
  weak_handle<entity> watch(p);
  EXPECT_EQ(p->get_ref_count(), 1);  // the list's
  EXPECT_FALSE(p->is_shared());
  d->pump();
  EXPECT_FALSE(destroyed);
  p->finished = true;
  d->pump();
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(watch);
}

TEST_F(DispatchTest, ReapedEntityHeldElsewhereLivesOn) {
  bool destroyed = false;
  handle<probe> p(new probe(d.ptr(), &destroyed));
  // Two references now, the list's and this handle's.
  EXPECT_TRUE(p->is_shared());
  p->finished = true;
  d->pump();
  EXPECT_FALSE(p->is_linked());
  EXPECT_FALSE(destroyed);
  p.reset();
  EXPECT_TRUE(destroyed);
}

TEST_F(DispatchTest, ReapWalksFromNewestAndKeepsUnfinished) {
  handle<probe> a(new probe(d.ptr())), b(new probe(d.ptr())), c(new probe(d.ptr()));
  // Each new entity goes in right after the root, so the order is root, c, b, a; taking out b must
  // join c to a.
  EXPECT_EQ(d->root()->next(), static_cast<l2elem<entity>*>(c.ptr()));
  b->finished = true;
  d->reap_finished();
  EXPECT_EQ(c->next(), static_cast<l2elem<entity>*>(a.ptr()));
  EXPECT_FALSE(b->is_linked());
  a->finished = c->finished = true;
  d->reap_finished();
  // The list is circular: when empty, the root is its own neighbour.
  EXPECT_EQ(d->root()->next(), static_cast<l2elem<entity>*>(d->root()));
}

TEST_F(DispatchTest, TypeTestAcceptsTheBase) {
  handle<probe> p(new probe(d.ptr()));
  EXPECT_TRUE(p->is_of_type(resource_x<entity>::type_id()));
  EXPECT_EQ(p->get_type_name(), chars("tool.entity"));
  p->finished = true;
}

TEST_F(DispatchTest, EntityLoopWakesTheViewLayer) {
  // Static because a lambda without captures can use it; set to zero again since it keeps its
  // value when the test is repeated.
  static std::atomic<int> wakes{0};
  wakes = 0;
  set_wake_hook([] { ++wakes; });
  handle<probe> p(new probe(d.ptr()));
  EXPECT_EQ(p->loop(), d->uv_loop());
  // Asking an entity for its loop counts as a wake, as does the post below.
  EXPECT_EQ(wakes, 1);
  d->post([] {});
  EXPECT_EQ(wakes, 2);
  set_wake_hook(nullptr);
  p->finished = true;
}

// The thread's own loop, on a thread that had no dispatcher before too, with its idle
// processing scheduled first.
TEST_F(DispatchTest, CurrentLoopIsTheThreadsAndWakesTheViewLayer) {
  static std::atomic<int> wakes{0};
  wakes = 0;
  set_wake_hook([] { ++wakes; });
  EXPECT_EQ(current_loop(), d->uv_loop());
  EXPECT_EQ(wakes, 1);
  std::thread other([&] {
    handle<dispatch> own;
    // Called while this thread has no dispatcher yet; the handle taken next must find the same
    // one, and releases it when the thread ends.
    uv_loop_s* loop = current_loop();
    own = dispatch::current();
    EXPECT_EQ(loop, own->uv_loop());
    EXPECT_NE(loop, d->uv_loop());
  });
  other.join();
  EXPECT_EQ(wakes, 2);
  set_wake_hook(nullptr);
}

TEST_F(DispatchTest, CallsPostedFromThreadsRunInOrderOnTheOwner) {
  constexpr int threads = 4, calls = 200;
  std::vector<std::vector<int>> seen(threads);
  std::atomic<int> total{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < threads; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < calls; ++i)
        d->post([&, t, i] {
          seen[t].push_back(i);
          ++total;
        });
    });
  // Waits for all 4 * 200 = 800 calls. Order is then checked per poster, since calls of different
  // threads may interleave.
  EXPECT_TRUE(pump_until([&] { return total == threads * calls; }));
  for (auto& p : posters) p.join();
  for (int t = 0; t < threads; ++t) {
    SCOPED_TRACE(t);
    // Stops the test on a short list, which the loop below would index past its end.
    ASSERT_EQ(seen[t].size(), size_t(calls));
    for (int i = 0; i < calls; ++i) EXPECT_EQ(seen[t][i], i);
  }
}

TEST_F(DispatchTest, PostAndWaitReturnsOnceTheCallRan) {
  std::atomic<bool> waited{false};
  std::thread::id ran_on;
  // Needs its own thread: the wait ends only when the owner, here the test's thread, pumps.
  std::thread poster([&] {
    EXPECT_TRUE(d->post_and_wait([&] { ran_on = std::this_thread::get_id(); }));
    waited = true;
  });
  EXPECT_TRUE(pump_until([&] { return waited.load(); }));
  poster.join();
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  bool direct = false;
  EXPECT_TRUE(d->post_and_wait([&] { direct = true; }));  // the owner runs it at once
  EXPECT_TRUE(direct);
}

// A poster waiting on a call that a failing pump drops is told that it did not run.
TEST_F(DispatchTest, WaiterOfACallDroppedByAFailedPumpIsReleased) {
  static std::atomic<int> wakes{0};
  wakes = 0;
  set_wake_hook([] { ++wakes; });  // posting wakes the owner once the call is queued
  // -1 means no answer yet, so it can't be mistaken for a dropped call (0) or one that ran (1).
  std::atomic<int> outcome{-1};
  std::thread poster([&] {
    d->post(std::function<void()>());
    outcome = d->post_and_wait([] {}) ? 1 : 0;
  });
  while (wakes < 2) std::this_thread::yield();
  // Two wakes mean both calls are queued, so this pump meets the empty one first and drops the
  // waited one behind it.
  EXPECT_THROW(d->pump(), std::bad_function_call);
  poster.join();
  set_wake_hook(nullptr);
  EXPECT_EQ(outcome, 0);
}

}  // namespace
}  // namespace tool::async
