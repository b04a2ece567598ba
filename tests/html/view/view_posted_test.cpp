// Work posted to a view: functors queued from any thread and drained on the view's, the
// waits built on them, and the pending restyle root that state changes record.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "request_fixture.h"
#include "tool/functor.h"
#include "winapi_testing.h"

namespace {

using request_test::test_view;

// A functor that is done after a given number of runs.
class counting_functor : public tool::functor {
public:
  explicit counting_functor(int runs_needed) : needed(runs_needed) {}
  bool invoke() override { return ++runs >= needed; }
  int needed;
  int runs = 0;
};

TEST(ViewPosted, FunctorsRunOldestFirstOnTheDrain) {
  tool::handle<test_view> v(new test_view());
  std::string order;
  v->call([&] { order += "a"; }, false);
  v->call([&] { order += "b"; }, false);
  EXPECT_EQ(order, "");
  EXPECT_EQ(v->idle_requests.load(), 2);
  v->drain_posted(true);
  EXPECT_EQ(order, "ab");
  // Posted while draining: run by a later pass of the same drain.
  v->call(
      [&] {
        v->call([&] { order += "d"; }, false);
        order += "c";
      },
      false);
  v->drain_posted(true);
  EXPECT_EQ(order, "abcd");
}

TEST(ViewPosted, OnlyOnceKeepsOneQueuedCopy) {
  tool::handle<test_view> v(new test_view());
  tool::handle<counting_functor> f(new counting_functor(1));
  EXPECT_TRUE(v->post_functor(f.ptr(), true));
  EXPECT_FALSE(v->post_functor(f.ptr(), true));
  EXPECT_TRUE(v->post_functor(f.ptr(), false));
  v->drain_posted(true);
  EXPECT_EQ(f->runs, 2);
}

TEST(ViewPosted, AFunctorNotDoneRunsAgainAtMostThirtyTwoTimesADrain) {
  tool::handle<test_view> v(new test_view());
  tool::handle<counting_functor> f(new counting_functor(100));
  v->post_functor(f.ptr(), false);
  v->drain_posted(true);
  EXPECT_EQ(f->runs, 32);
  v->drain_posted(false);
  EXPECT_EQ(f->runs, 33) << "without requeueing it is dropped";
  v->drain_posted(true);
  EXPECT_EQ(f->runs, 33);
}

TEST(ViewPosted, ACallFromAnotherThreadWaitsForTheDrain) {
  tool::handle<test_view> v(new test_view());
  std::atomic<bool> returned{false};
  int ran = 0;
  std::thread caller([&] {
    v->call([&] { ++ran; }, true);
    returned = true;
  });
  while (v->idle_requests.load() == 0) std::this_thread::yield();
  EXPECT_FALSE(returned.load());
  v->drain_posted(true);
  caller.join();
  EXPECT_EQ(ran, 1);
}

// The waiter is woken by the work's end rather than by polling. A waited call is timed beside a
// bare hand-off between the same two threads (a flag and a condition variable), interleaved, so
// that both meet the same scheduling delays: polling would add a sleep (a millisecond) to each.
TEST(ViewPosted, AWaitedCallReturnsWhenItsWorkEnds) {
  tool::handle<test_view> v(new test_view());
  std::atomic<bool> finished{false}, bare_asked{false};
  std::mutex lock;
  std::condition_variable bare_done;
  bool bare_answered = false;
  std::vector<double> waited, bare;
  auto ms_since = [](std::chrono::steady_clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  };
  // Pairs until one waited call comes within the margin of the quickest bare hand-off, or five
  // seconds have gone: on a loaded machine a core may be busy for many calls in a row, while
  // polling would never come that close.
  auto good_enough = [&] {
    return !waited.empty() && *std::min_element(waited.begin(), waited.end()) < *std::min_element(bare.begin(), bare.end()) + 0.6;
  };
  std::thread caller([&] {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 31 || (!good_enough() && ms_since(start) < 5000); ++i) {
      auto begin = std::chrono::steady_clock::now();
      v->call([] {}, true);
      waited.push_back(ms_since(begin));
      begin = std::chrono::steady_clock::now();
      std::unique_lock<std::mutex> guard(lock);
      bare_answered = false;
      bare_asked = true;
      bare_done.wait(guard, [&] { return bare_answered; });
      bare.push_back(ms_since(begin));
    }
    finished = true;
  });
  // The view's thread answers both as soon as they are asked.
  while (!finished.load()) {
    if (v->idle_requests.exchange(0) != 0) v->drain_posted(true);
    if (bare_asked.exchange(false)) {
      {
        std::lock_guard<std::mutex> guard(lock);
        bare_answered = true;
      }
      bare_done.notify_all();
    }
    std::this_thread::yield();
  }
  caller.join();
  // The quickest of each: on a loaded machine any one call may wait for a core, but some call
  // gets one at once, where polling could not answer in less than its sleep.
  double quickest_waited = *std::min_element(waited.begin(), waited.end());
  double quickest_bare = *std::min_element(bare.begin(), bare.end());
  EXPECT_LT(quickest_waited, quickest_bare + 0.6) << "in ms: the waited call, the bare hand-off " << quickest_bare;
}

// A caller on another thread whose call the test thread decides the fate of.
struct waiting_caller {
  std::atomic<bool> returned{false};
  std::atomic<bool> ran_for_caller{false};
  std::thread thread;
  void wait_until_queued(test_view* v) {
    while (v->idle_requests.load() == 0) std::this_thread::yield();
  }
};

TEST(ViewPosted, WorkRunningWhenTheWaiterGivesUpKeepsItsResult) {
  winapi_testing::use_manual_clock(true);
  tool::handle<test_view> v(new test_view());
  waiting_caller caller;
  std::atomic<int> seen{-1};
  caller.thread = std::thread([&] {
    // The caller's frame is gone before the work ends: the result has nowhere of the caller's
    // to go.
    int out = 7;
    caller.ran_for_caller = v->run_on_ui_thread(
        [&caller] {
          winapi_testing::advance_clock(20001);
          while (!caller.returned.load()) std::this_thread::yield();
          return 42;
        },
        out);
    seen = out;
    caller.returned = true;
  });
  caller.wait_until_queued(v.ptr());
  v->drain_posted(true);
  caller.thread.join();
  EXPECT_FALSE(caller.ran_for_caller.load());
  EXPECT_EQ(seen.load(), 7);
  winapi_testing::use_manual_clock(false);
}

TEST(ViewPosted, WorkDroppedByADestroyedViewEndsTheWaitAtOnce) {
  winapi_testing::use_manual_clock(true);
  tool::handle<test_view> v(new test_view());
  std::atomic<int> runs{0};
  waiting_caller caller;
  caller.thread = std::thread([&] {
    caller.ran_for_caller = v->run_on_ui_thread([&runs] { ++runs; });
    caller.returned = true;
  });
  caller.wait_until_queued(v.ptr());
  v->on_destroy();
  caller.thread.join();  // the clock never moved
  EXPECT_FALSE(caller.ran_for_caller.load());
  // Posted after the destruction began: dropped at once as well.
  std::thread late([&] { EXPECT_FALSE(v->run_on_ui_thread([&runs] { ++runs; })); });
  late.join();
  v->drain_posted(true);
  EXPECT_EQ(runs.load(), 0);
  winapi_testing::use_manual_clock(false);
}

TEST(ViewPosted, AWaitedCallOnTheViewsThreadRunsAtOnce) {
  tool::handle<test_view> v(new test_view());
  int ran = 0;
  v->call([&] { ++ran; }, true);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(v->idle_requests.load(), 0) << "nothing queued";
  int answer = 0;
  EXPECT_TRUE(v->run_on_ui_thread([] { return 5; }, answer));
  EXPECT_EQ(answer, 5);
}

TEST(ViewPosted, TheRestyleRootKeepsTheOutermostElement) {
  tool::handle<test_view> v(new test_view("file:///tmp/a.htm"));
  html::element_handle tree = dom_test::build_element("div#outer(p#inner(span#deep))");
  v->doc->append_child(tree, nullptr);
  html::element* inner = dom_test::by_id(tree.ptr(), "inner");
  html::element* deep = dom_test::by_id(tree.ptr(), "deep");
  EXPECT_FALSE(v->request_restyle(inner)) << "no style of its own yet";
  EXPECT_EQ(v->restyle_root.ptr(), inner);
  EXPECT_EQ(v->idle_requests.load(), 1);
  v->request_restyle(deep);
  EXPECT_EQ(v->restyle_root.ptr(), inner);
  v->request_restyle(tree.ptr());
  EXPECT_EQ(v->restyle_root.ptr(), tree.ptr());
  EXPECT_EQ(v->idle_requests.load(), 1) << "one idle pass for the pending root";
}

}  // namespace
