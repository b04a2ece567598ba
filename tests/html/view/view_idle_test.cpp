// Posted events and idle passes: coalescing, posting from many threads, the animation step,
// direct records; and element and view timers as the window drives them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "html/behaviors/ctl.h"
#include "html/dom/dom_fixture.h"
#include "html/view/event_behavior.h"
#include "request_fixture.h"
#include "winapi_testing.h"

namespace {

using html::element;
using html::event;

// Records the behavior events that reach the window while sinking: "code/reason".
class event_recorder : public html::ctl {
public:
  event_recorder() { subscriptions = 0x100; }
  bool on_event(html::view*, element*, event& e) override {
    // An event is recorded in its sinking phase only, so it is listed once. Returning false leaves
    // it untaken, and the recorder does not change its course.
    if (e.is_sinking()) seen.push_back(std::to_string(e.get_type()) + "/" + std::to_string(e.get_reason()));
    return false;
  }
  std::vector<std::string> seen;
};

// A view that records its window timers and its own timers.
class idle_view : public request_test::test_view {
public:
  idle_view() : test_view("file:///idle.htm") {
    recorder = new event_recorder();
    window_behaviors = recorder;
  }
  // No real timer is started: the tests call on_timer with the id themselves. An interval of 0
  // stands for a stopped timer, and the last value set for an id wins.
  void set_window_timer(uint64_t id, uint32_t ms, uint64_t*) override { window_timers[id] = ms; }
  // Key and kind are packed into one number, so key 12 with kind 1 is noted as 121. That works
  // while kinds have one digit. Returning true keeps the timer, which only kind 1 gets.
  bool on_view_timer(uint64_t key, uint32_t kind) override {
    view_timer_calls.push_back(key * 10 + kind);
    return kind == 1;
  }
  tool::handle<event_recorder> recorder;
  std::map<uint64_t, uint32_t> window_timers;
  std::vector<uint64_t> view_timer_calls;
};

tool::handle<html::event_behavior> notification(int code, int64_t reason) {
  tool::handle<html::event_behavior> e(new html::event_behavior(nullptr, code));
  e->set_reason(reason);
  return e;
}

TEST(ViewIdle, CoalescedPostsKeepTheNewestCopyAtTheEnd) {
  tool::handle<idle_view> v(new idle_view());
  // Requests are counted from here, so those made while the view was built do not matter.
  int asked = v->idle_requests;
  v->post_event(*notification(0x11, 1), true);
  v->post_event(*notification(5, 0), true);
  v->post_event(*notification(0x11, 1), true);
  // The first post finds the queue empty and wakes the window. The third removes the first and
  // goes to the end behind code 5, so two records remain and 5/0 is seen before 17/1 (0x11 is 17).
  EXPECT_EQ(v->idle_requests, asked + 1) << "only the post to an empty queue wakes the window";
  EXPECT_EQ(v->count_pending(), 2u);
  EXPECT_TRUE(v->do_idle());
  EXPECT_EQ(v->recorder->seen, (std::vector<std::string>{"5/0", "17/1"}));
  v->post_event(*notification(0x11, 1), true);
  v->post_event(*notification(0x11, 1), true);
  // The first post after the idle pass makes request two. The second removes the only waiting
  // record, finds the queue empty and asks again, which makes three.
  EXPECT_EQ(v->idle_requests, asked + 3) << "the coalesced post emptied the queue first";
}

TEST(ViewIdle, EightThreadsPostingLoseNothingAndKeepTheirOrder) {
  tool::handle<idle_view> v(new idle_view());
  constexpr int threads = 8, posts = 400;
  std::vector<std::thread> posters;
  for (int t = 0; t < threads; ++t)
    posters.emplace_back([&, t] {
      // Each thread has a code of its own and a rising reason, so losses and swaps can be told
      // apart by thread. The coalesced code is shared by all threads, and the empty calls mix
      // another kind of work into the queue.
      for (int i = 0; i < posts; ++i) {
        v->post_event(*notification(0x100 + t, i), false);
        v->post_event(*notification(0x11, 7), true);
        if (i % 50 == 0) v->call([] {}, false);
      }
    });
  // The view's thread drains while they post.
  for (int rounds = 0; rounds < 20; ++rounds) v->do_idle();
  // Joining before the last drain guarantees that nothing is posted after it; otherwise the counts
  // below could come up short.
  for (std::thread& t : posters) t.join();
  // A false result means that another pass is needed, so the loop runs until the view reports that
  // it is done.
  while (!v->do_idle()) {
  }
  std::vector<int> next(threads, 0);
  int coalesced = 0;
  for (const std::string& s : v->recorder->seen) {
    int code = std::stoi(s.substr(0, s.find('/'))), reason = std::stoi(s.substr(s.find('/') + 1));
    if (code == 0x11) {
      ++coalesced;
      continue;
    }
    // The reasons of one thread must come as 0, 1, 2 and so on. A lost, doubled or swapped post
    // breaks the sequence at once; code 0x102, for example, is checked against the counter of
    // thread 2.
    ASSERT_EQ(reason, next[code - 0x100]++) << "thread " << code - 0x100;
  }
  for (int t = 0; t < threads; ++t) EXPECT_EQ(next[t], posts) << "thread " << t;
  // How many of the 3200 shared posts are merged depends on timing, so only the lower bound is
  // certain: the last one posted has nothing after it to replace it.
  EXPECT_GE(coalesced, 1);
}

TEST(ViewIdle, AnimationEndWaitsForTheStepAndDirectRecordsSkipTheTree) {
  tool::handle<idle_view> v(new idle_view());
  v->post_event(*notification(html::event_behavior::type_animation, 0), false);
  v->post_event(*notification(html::event_behavior::type_animation, 1), false);
  tool::handle<html::event_behavior> direct = notification(3, 0);
  // The mark makes the record a direct one, so the recorder on the window does not see its code 3
  // in any of the lists below.
  direct->mark = 1;
  v->post_event(*direct, false);
  v->stepping = true;
  // During a step the animation record with reason 0 is held back, while the one with reason 1,
  // posted after it, goes through. The held record stays queued and comes with the first pass
  // after the step.
  v->drain_posted(true);
  EXPECT_EQ(v->recorder->seen, (std::vector<std::string>{"160/1"}));
  v->stepping = false;
  v->do_idle();
  EXPECT_EQ(v->recorder->seen, (std::vector<std::string>{"160/1", "160/0"}));
  v->destroying = true;
  v->post_event(*notification(1, 0), false);
  EXPECT_TRUE(v->do_idle()) << "a view being destroyed runs no idle pass";
  // The record posted last is still waiting, so the true result above does not mean that the queue
  // was emptied.
  EXPECT_EQ(v->count_pending(), 1u);
}

// A behavior subscribed to timers that keeps its element's timer for a number of expiries.
class ticking_behavior : public html::ctl {
public:
  explicit ticking_behavior(int keep_for) : left(keep_for) { subscriptions = subscription_timer; }
  bool on_timer(html::view*, element*, uint64_t, uint32_t) override {
    ++fired;
    // With a start of 3 this gives true, true, false, so the timer expires three times. With 1 the
    // first expiry is also the last.
    return --left > 0;
  }
  int left;
  int fired = 0;
};

TEST(ViewTimers, ElementTimersRunWhileTheirBehaviorsAskForThem) {
  tool::handle<idle_view> v(new idle_view());
  html::element_handle root = dom_test::build_element("body(div#once div#thrice)");
  v->doc->append_child(root, v.ptr());
  tool::handle<ticking_behavior> once(new ticking_behavior(1)), thrice(new ticking_behavior(3));
  dom_test::by_id(root.ptr(), "once")->attach_behavior(v.ptr(), once.ptr());
  dom_test::by_id(root.ptr(), "thrice")->attach_behavior(v.ptr(), thrice.ptr());
  EXPECT_FALSE(v->on_timer(999));
  uint64_t a = v->set_element_timer(dom_test::by_id(root.ptr(), "once"), 10, 1, 1);
  // Timer ids start above 1000, so the 999 tried before cannot belong to an element timer.
  EXPECT_GE(a, 1001u);
  uint64_t replaced = v->set_element_timer(dom_test::by_id(root.ptr(), "thrice"), 20, 1, 1);
  // Setting the timer again replaces the record and gives it a new id: the old window timer is
  // stopped with 0 and the new one runs at 30 ms. Callers must use the latest id.
  uint64_t b = v->set_element_timer(dom_test::by_id(root.ptr(), "thrice"), 30, 1, 1);
  EXPECT_EQ(v->element_timers.length(), 2u) << "same element, key and kind: one record";
  EXPECT_EQ(v->window_timers[replaced], 0u);
  EXPECT_EQ(v->window_timers[b], 30u);
  EXPECT_FALSE(v->on_timer(a));
  EXPECT_FALSE(v->on_timer(a)) << "gone after its behavior let it go";
  EXPECT_TRUE(v->on_timer(b));
  EXPECT_TRUE(v->on_timer(b));
  EXPECT_FALSE(v->on_timer(b));
  EXPECT_EQ(once->fired, 1);
  EXPECT_EQ(thrice->fired, 3);
  EXPECT_EQ(v->element_timers.length(), 0u);
  v->doc->dispose_node(v.ptr());
}

// A behavior whose expiry kills its own timer through the filtered removal, then asks to keep it.
class self_killing_behavior : public html::ctl {
public:
  // The view is held by a plain pointer, so it must outlive the behavior's last expiry.
  explicit self_killing_behavior(html::view* v) : v(v) { subscriptions = subscription_timer; }
  bool on_timer(html::view*, element* e, uint64_t key, uint32_t) override {
    ++fired;
    // The removal runs while this very timer is being delivered, and the true returned afterwards
    // must not bring it back. The filter looks at the key alone and accepts any kind.
    v->kill_element_timers_if(e, [key](uint64_t k, uint32_t) { return k == key; });
    return true;
  }
  html::view* v;
  int fired = 0;
};

TEST(ViewTimers, FilteredRemovalStopsTheAcceptedTimersOfOneOwner) {
  tool::handle<idle_view> v(new idle_view());
  html::element_handle root = dom_test::build_element("body(div#a div#b)");
  v->doc->append_child(root, v.ptr());
  html::element* a = dom_test::by_id(root.ptr(), "a");
  html::element* b = dom_test::by_id(root.ptr(), "b");
  std::map<uint64_t, uint64_t> id_of;  // key * 10 + kind of a's timers
  for (uint64_t key : {1, 2, 3})
    for (uint32_t kind : {6u, 7u}) id_of[key * 10 + kind] = v->set_element_timer(a, 10, key, kind);
  // Key 1 and kind 6 are also used by a timer of a and by the view's own timer below, so only the
  // owner tells the three apart.
  uint64_t other = v->set_element_timer(b, 10, 1, 6);
  uint64_t own = v->set_element_timer(nullptr, 10, 1, 6);
  v->kill_element_timers_if(a, [](uint64_t key, uint32_t kind) { return kind == 6 && key != 2; });
  std::vector<uint64_t> left;
  for (const auto& [code, id] : id_of)
    if (v->element_timers.find(id)) left.push_back(code);
    else EXPECT_EQ(v->window_timers[id], 0u) << code << ": its window timer stops";
  // The filter accepts kind 6 with any key but 2, which removes 16 and 36. The map is sorted by
  // code, so the rest come in this order.
  EXPECT_EQ(left, (std::vector<uint64_t>{17, 26, 27, 37}));
  EXPECT_TRUE(v->element_timers.find(other)) << "another element's";
  EXPECT_TRUE(v->element_timers.find(own)) << "the view's own";
  v->kill_element_timer(a, 2, 6);
  EXPECT_FALSE(v->element_timers.find(id_of[26])) << "the one-key case";
  EXPECT_TRUE(v->element_timers.find(id_of[27]));

  tool::handle<self_killing_behavior> killer(new self_killing_behavior(v.ptr()));
  b->attach_behavior(v.ptr(), killer.ptr());
  EXPECT_FALSE(v->on_timer(other)) << "killed while delivered: not armed again";
  EXPECT_FALSE(v->element_timers.find(other));
  EXPECT_EQ(killer->fired, 1);
  v->clear_element_timers();
  v->doc->dispose_node(v.ptr());
}

TEST(ViewTimers, ATimerOfADeletedElementEndsAtItsNextExpiry) {
  tool::handle<idle_view> v(new idle_view());
  uint64_t id;
  {
    html::element_handle gone = dom_test::build_element("div");
    // Only the id leaves this block. The element goes with its handle, so the timer record must
    // not keep it alive, and the next expiry finds no owner and ends the timer.
    id = v->set_element_timer(gone.ptr(), 10, 3, 2);
  }
  EXPECT_FALSE(v->on_timer(id));
  EXPECT_EQ(v->element_timers.length(), 0u);
  EXPECT_EQ(v->window_timers[id], 0u);
  // The view's own timers repeat while its handler keeps them (kind 1); kinds 4 to 6 end.
  uint64_t own = v->set_element_timer(nullptr, 10, 12, 1);
  uint64_t ending = v->set_element_timer(nullptr, 10, 13, 5);
  EXPECT_TRUE(v->on_timer(own));
  EXPECT_TRUE(v->on_timer(own));
  EXPECT_FALSE(v->on_timer(ending));
  // The kind 5 expiry would have been noted as 135. Its absence shows that this timer ends without
  // on_view_timer being called.
  EXPECT_EQ(v->view_timer_calls, (std::vector<uint64_t>{121, 121}));
  EXPECT_EQ(v->clear_element_timers(), 1u);
}

TEST(ViewTimers, AKeptViewTimerIsDueItsIntervalAfterEachExpiry) {
  // The destructor switches the manual clock off however the test ends. The object is declared
  // before the view, so the view is destroyed while the manual clock is still in use.
  struct manual_clock {
    manual_clock() { winapi_testing::use_manual_clock(true); }
    ~manual_clock() { winapi_testing::use_manual_clock(false); }
  } clock;
  tool::handle<idle_view> v(new idle_view());
  v->set_element_timer(nullptr, 40, 12, 1);
  // The times at which the due timers are served, and the expiries seen by then.
  static const struct {
    uint32_t after;
    // The steps add up to 39, 40, 41, 79, 80, 180 and 181 ms. At 180 the expiry due at 120 is
    // served once, late; the missed interval is not made up, and 1 ms later nothing is due.
    size_t calls;
  } steps[] = {{39, 0}, {1, 1}, {1, 1}, {38, 1}, {1, 2}, {100, 3}, {1, 3}};
  uint32_t elapsed = 0;
  for (const auto& step : steps) {
    winapi_testing::advance_clock(step.after);
    elapsed += step.after;
    v->fire_due_timers();
    EXPECT_EQ(v->view_timer_calls.size(), step.calls) << elapsed << " ms after arming";
  }
  EXPECT_EQ(v->clear_element_timers(), 1u);
}

}  // namespace
