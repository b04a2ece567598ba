// Shutdown of a dispatcher when its last reference goes.
#include <gtest/gtest.h>
#include <uv.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tool/async/dispatch.h"
#include "tool/async/entity.h"

namespace tool::async {
namespace {

class shutdown_probe : public entity {
public:
  explicit shutdown_probe(dispatch* d, bool alive) : entity(d), alive_(alive) {}
  void shutdown() override {
    ++shutdowns;
    alive_ = false;
  }
  bool is_alive() override { return alive_; }
  bool is_finished() override { return !alive_; }
  int shutdowns = 0;

private:
  bool alive_;
};

TEST(DispatchShutdown, StopsAliveEntitiesAndStartsAFreshDispatcher) {
  handle<dispatch> d = dispatch::current();
  dispatch* old = d.ptr();
  handle<shutdown_probe> alive(new shutdown_probe(old, true)), idle(new shutdown_probe(old, false));
  d.reset();
  EXPECT_EQ(alive->shutdowns, 1);
  EXPECT_EQ(idle->shutdowns, 0);
  EXPECT_FALSE(alive->is_linked());
  EXPECT_EQ(alive->get_dispatcher(), nullptr);
  EXPECT_EQ(alive->loop(), nullptr);
  handle<dispatch> fresh = dispatch::current();
  EXPECT_NE(fresh.ptr(), old);
}

TEST(DispatchShutdown, LastReferenceDroppedInsideAPumpWaitsForItsEnd) {
  handle<dispatch> d = dispatch::current();
  dispatch* raw = d.ptr();
  handle<shutdown_probe> alive(new shutdown_probe(raw, true));
  bool ran_after = false;
  raw->post([&] { d.reset(); });
  raw->post([&] { ran_after = alive->shutdowns == 0; });  // still running on a live dispatcher
  raw->pump();
  EXPECT_TRUE(ran_after);
  EXPECT_EQ(alive->shutdowns, 1);
  handle<dispatch> fresh = dispatch::current();
  EXPECT_NE(fresh.ptr(), raw);
}

TEST(DispatchShutdown, ReferenceRegainedInsideAPumpKeepsTheDispatcher) {
  handle<dispatch> d = dispatch::current();
  dispatch* raw = d.ptr();
  handle<dispatch> again;
  raw->post([&] {
    d.reset();
    again = raw;
  });
  raw->pump();
  EXPECT_EQ(dispatch::current(), raw);
  again.reset();
}

// Calls posted while shutting down are run by its pumps; a call that arrives after the last
// of them is dropped, and its waiter learns that it did not run.
TEST(DispatchShutdown, WaiterOfACallDroppedAtShutdownIsReleased) {
  static std::atomic<int> wakes{0};
  wakes = 0;
  set_wake_hook([] { ++wakes; });
  handle<dispatch> d = dispatch::current();
  dispatch* raw = d.ptr();
  std::atomic<bool> go{false};
  std::atomic<int> outcome{-1};
  std::thread poster([&] {
    while (!go) std::this_thread::yield();
    outcome = raw->post_and_wait([] {}) ? 1 : 0;
  });
  int depth = 0;
  // Three chained calls outlast the shutdown's three pumps; the last lets the poster in.
  std::function<void()> chain = [&] {
    if (++depth < 3) {
      raw->post(chain);
      return;
    }
    int before = wakes;
    go = true;
    while (wakes == before) std::this_thread::yield();
  };
  raw->post(chain);
  d.reset();
  poster.join();
  set_wake_hook(nullptr);
  EXPECT_EQ(depth, 3);
  EXPECT_EQ(outcome, 0);
}

TEST(DispatchShutdown, LoopThatWillNotCloseIsTriedSixteenTimes) {
  static uv_timer_t never_closed;  // stays registered with the abandoned loop
  handle<dispatch> d = dispatch::current();
  uv_timer_init(d->uv_loop(), &never_closed);
  uv_timer_start(&never_closed, [](uv_timer_t*) {}, 3600 * 1000, 0);
  auto start = std::chrono::steady_clock::now();
  d.reset();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(ms, (dispatch::max_close_attempts - 1) * dispatch::close_retry_ms);
  EXPECT_LT(ms, 3000);
  handle<dispatch> fresh = dispatch::current();
  EXPECT_FALSE(fresh->pump());
}

}  // namespace
}  // namespace tool::async
