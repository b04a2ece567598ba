// The registry of views by window handle, the waits for work run on a view's thread, view
// delegates, the wake-up of the most recent root view and the end of child views.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

#include "html/view/view_delegate.h"
#include "html/view/view_registry.h"
#include "request_fixture.h"
#include <winapi_testing.h>

namespace {

using request_test::test_view;

// Turns a number into a handle without creating a window, so the registry tests use handles purely
// as keys. The registry outlives a single test, so each test detaches the handles it attached; a
// leftover entry would upset the exact counts checked here.
HWND handle_number(uintptr_t n) { return reinterpret_cast<HWND>(n); }

// A view whose window end is counted, and whose answers a delegate can ask for.
class registry_view : public test_view {
public:
  // Only counts. The view stays alive and registered, so a later call can reach it again and raise
  // the count to 2.
  void destroy_window() override { ++windows_destroyed; }
  bool answer_yes() { return ++answers > 0; }
  bool answer_no() { return false; }
  int windows_destroyed = 0;
  int answers = 0;
};

TEST(ViewRegistry, ViewsStayFoundUnderTheirHandlesWhenAnEarlierOneLeaves) {
  tool::handle<registry_view> first(new registry_view()), second(new registry_view());
  html::attach_hwnd(first.ptr(), handle_number(0x1001));
  html::attach_hwnd(second.ptr(), handle_number(0x2002));
  EXPECT_EQ(html::view::from_hwnd(handle_number(0x1001)).ptr(), first.ptr());
  html::detach_hwnd(handle_number(0x1001));
  html::detach_hwnd(handle_number(0x7777));  // unknown: nothing happens
  EXPECT_FALSE(html::view::from_hwnd(handle_number(0x1001)));
  EXPECT_EQ(html::view::from_hwnd(handle_number(0x2002)).ptr(), second.ptr());
  // The handle still belongs to the second view at this point. Attaching again replaces that entry
  // instead of adding another, so the single detach below is enough to bring the registry to zero.
  html::attach_hwnd(first.ptr(), handle_number(0x2002));
  EXPECT_EQ(html::view::from_hwnd(handle_number(0x2002)).ptr(), first.ptr()) << "a handle registered again";
  html::detach_hwnd(handle_number(0x2002));
  EXPECT_EQ(html::registered_views().length(), 0u);
}

// A thread walking its own views takes no reference to another thread's, which it could be the
// last to drop while that thread ends its view.
TEST(ViewRegistry, AThreadsOwnViewsLeaveOutThoseOfOtherThreads) {
  tool::handle<registry_view> mine(new registry_view());
  html::attach_hwnd(mine.ptr(), handle_number(0x3003));
  // The two promises fix the order: the first tells this thread that the other view is registered,
  // the second keeps that view registered until the checks are over. Without them the count of 2
  // would depend on scheduling.
  std::promise<void> registered, walked;
  std::thread other([&] {
    tool::handle<registry_view> theirs(new registry_view());
    html::attach_hwnd(theirs.ptr(), handle_number(0x4004));
    registered.set_value();
    walked.get_future().wait();
    html::detach_hwnd(handle_number(0x4004));
  });
  registered.get_future().wait();
  EXPECT_EQ(html::registered_views().length(), 2u);
  // The full registry holds two views, but this list holds just the one attached on the calling
  // thread.
  tool::array<tool::handle<html::view>> own = html::calling_thread_views();
  ASSERT_EQ(own.length(), 1u);
  EXPECT_EQ(own[0].ptr(), mine.ptr());
  // From here on the other thread may detach and release its view. The join comes before the end
  // of the test because the thread uses both promises by reference.
  walked.set_value();
  other.join();
  html::detach_hwnd(handle_number(0x3003));
}

TEST(ViewRegistry, WakingReachesTheRootOfTheLatestView) {
  tool::handle<registry_view> root(new registry_view()), child(new registry_view());
  // The child is attached last, which makes it the latest view. The wake-up has to climb from it
  // to its parent, so the root's count rises and the child's does not.
  child->set_parent_view(root.ptr());
  html::attach_hwnd(root.ptr(), handle_number(0x10));
  html::attach_hwnd(child.ptr(), handle_number(0x20));
  // Setting up the views may already have asked for idle passes, so the checks compare against the
  // counts taken here and not against zero.
  int before_root = root->idle_requests, before_child = child->idle_requests;
  html::view::wake_last_root_view();
  EXPECT_EQ(root->idle_requests, before_root + 1);
  EXPECT_EQ(child->idle_requests, before_child);
  html::detach_hwnd(handle_number(0x10));
  html::detach_hwnd(handle_number(0x20));
}

TEST(ViewRegistry, ChildViewsEndWithTheirParentUnlessDetachedFromIt) {
  tool::handle<registry_view> parent(new registry_view()), pinned(new registry_view()), detached(new registry_view()),
      stranger(new registry_view());
  pinned->set_parent_view(parent.ptr());
  detached->set_parent_view(parent.ptr());
  // This flag is the only difference between the two children. The first call below passes over
  // the flagged child, while the second ends both.
  detached->set_detached_from_owner(true);
  int n = 1;
  // Gives the four views the handles 0x100 to 0x400 and leaves n at 5, so the detaching loop at
  // the end covers exactly 1 to 4.
  for (registry_view* v : {parent.ptr(), pinned.ptr(), detached.ptr(), stranger.ptr()}) html::attach_hwnd(v, handle_number(0x100 * n++));
  html::destroy_unpinned_child_views(parent.ptr());
  EXPECT_EQ(pinned->windows_destroyed, 1);
  EXPECT_EQ(detached->windows_destroyed, 0);
  html::destroy_child_views(parent.ptr());
  // The count is 2 because the overridden window end leaves the child registered, so the second
  // call finds it again.
  EXPECT_EQ(pinned->windows_destroyed, 2);
  EXPECT_EQ(detached->windows_destroyed, 1);
  // One sum covers two checks: neither the parent itself nor a view without that parent is ended.
  EXPECT_EQ(stranger->windows_destroyed + parent->windows_destroyed, 0);
  for (int i = 1; i < n; ++i) html::detach_hwnd(handle_number(0x100 * i));
}

TEST(ViewCalls, OnTheViewsThreadTheFunctionRunsAtOnce) {
  tool::handle<registry_view> v(new registry_view());
  int ran = 0;
  EXPECT_TRUE(v->run_on_ui_thread([&] { ++ran; }));
  EXPECT_EQ(ran, 1);
  // The function must bypass the queue here: a thread waiting for its own queue to be drained
  // would never get to drain it.
  EXPECT_TRUE(v->posted_functors.is_empty());
}

TEST(ViewCalls, AnotherThreadGivesUpAfterTwentySecondsAndTheFunctionNeverRuns) {
  winapi_testing::use_manual_clock(true);
  tool::handle<registry_view> v(new registry_view());
  std::atomic<int> ran{0};
  // The async launch policy guarantees a separate thread, so the call has to be queued and waited
  // for instead of running directly.
  auto waited = std::async(std::launch::async, [&] { return v->run_on_ui_thread([&] { ++ran; }); });
  while (v->idle_requests.load() == 0) std::this_thread::yield();
  winapi_testing::advance_clock(19000);
  // The clock stands at 19 of the 20 seconds, so the waiter must still be blocked after 30 real
  // milliseconds. The next advance brings it to 20.5 seconds and past the limit.
  EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(30)), std::future_status::timeout);
  winapi_testing::advance_clock(1500);
  EXPECT_FALSE(waited.get());
  // Draining after the wait has ended shows that a function given up on does not run late, when
  // the variables it captured might be gone.
  v->drain_posted(true);
  EXPECT_EQ(ran.load(), 0) << "given up before it started: cancelled";
  // Drained in time: the waiter sees it done.
  int asked = v->idle_requests;
  // The idle count was not reset after the first call, so the loop below waits for it to move past
  // the value just noted, not for it to leave zero.
  auto answered = std::async(std::launch::async, [&] { return v->run_on_ui_thread([&] { ++ran; }); });
  while (v->idle_requests.load() == asked) std::this_thread::yield();
  v->drain_posted(true);
  EXPECT_TRUE(answered.get());
  EXPECT_EQ(ran.load(), 1);
  winapi_testing::use_manual_clock(false);
}

TEST(ViewCalls, DelegatesOfOneViewAndMethodAreEqual) {
  tool::handle<registry_view> v(new registry_view()), other(new registry_view());
  // These are members of the derived class, so their pointers need an explicit cast to the
  // delegate's method type. Calling through the result is valid only for an object that really is
  // a registry_view, as both views here are.
  auto yes = static_cast<html::view_delegate::method>(&registry_view::answer_yes);
  auto no = static_cast<html::view_delegate::method>(&registry_view::answer_no);
  tool::handle<html::view_delegate> a(html::make_view_delegate(v.ptr(), yes)), b(html::make_view_delegate(v.ptr(), yes));
  tool::handle<html::view_delegate> c(html::make_view_delegate(v.ptr(), no)), d(html::make_view_delegate(other.ptr(), yes));
  // A functor of another kind has to compare as different, not be mistaken for a delegate.
  tool::handle<tool::function_functor> plain(new tool::function_functor([] {}));
  EXPECT_TRUE(a->equals(*b));
  EXPECT_FALSE(a->equals(*c));
  EXPECT_FALSE(a->equals(*d));
  EXPECT_FALSE(a->equals(*plain));
  EXPECT_TRUE(v->post_functor(a.ptr(), true));
  EXPECT_TRUE(v->post_functor(b.ptr(), true)) << "only-once compares the object itself";
  v->drain_posted(true);
  // Both delegates ran although they are equal, since each was queued as an object of its own.
  EXPECT_EQ(v->answers, 2);
}

}  // namespace
