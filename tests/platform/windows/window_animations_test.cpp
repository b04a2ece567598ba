// Animations of a frame window's elements stepped by the window's frame timer on the manual
// clock: start and end events, due times with the 8 ms tolerance, one step per quantum, a slow
// step not stepped again by its own paint, two animations on one element, hidden windows,
// stopping and the document's unloading.
#include <string>
#include <vector>

#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/markup/tags.h"
#include "html/paint/animation.h"
#include "html/view/event_behavior.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Answers its start delay, then the queued step results (0 once they run out), and records
// the view times it was stepped at.
class scripted_animation : public html::animation {
public:
  // `first` is the delay in milliseconds that start() answers, and each result is the delay to the
  // following step. With 20 and {30, 30} the steps fall due at 20, 50 and 80, and the third
  // answers 0, which ends the animation.
  scripted_animation(uint32_t first, std::vector<uint32_t> results, bool stoppable = true)
      : first(first), results(std::move(results)), stoppable(stoppable) {}
  tool::chars get_name() const override { return tool::chars("scripted"); }
  bool is_stoppable(html::view*, html::element*) override { return stoppable; }
  uint32_t start(html::view*, html::element*, const html::style*, const html::style*) override { return first; }
  uint32_t step(html::view* v, html::element*, uint32_t now) override {
    // The time is recorded before `step_cost` moves the clock, so `steps` holds when each step
    // began.
    steps.push_back(now);
    if (step_cost) {
      // A slow step that leaves something to paint.
      winapi_testing::advance_clock(step_cost);
      InvalidateRect(v->get_hwnd(), nullptr, FALSE);
    }
    // The current step is already in `steps`, so the nth step reads results[n - 1]. With two
    // results the third step finds none left and answers 0.
    if (steps.size() > results.size()) return 0;
    return results[steps.size() - 1];
  }
  // The call is counted and then passed on, so the base class still does its own part of stopping.
  void stop(html::view* v, html::element* e) override {
    ++stops;
    html::animation::stop(v, e);
  }
  uint32_t first;
  std::vector<uint32_t> results;
  bool stoppable;
  std::vector<uint32_t> steps;
  int stops = 0;
  // Milliseconds the clock moves on during each step.
  DWORD step_cost = 0;
};

// "start scripted" and "end scripted", in delivery order.
class animation_event_log : public html::ctl {
public:
  animation_event_log() { subscriptions = 0x100; }
  bool on_event(html::view*, html::element*, html::event& e) override {
    // An event is passed over on its sinking way, so that it is logged once. The type test also
    // has to come before the cast below, which takes the event for an event_behavior.
    if (e.is_sinking() || e.get_type() != html::animation::animation_event) return false;
    auto& b = static_cast<html::event_behavior&>(e);
    std::string name;
    for (char16_t c : e.get_data().get_string().to_slice()) name += char(c);
    seen.push_back(std::string(b.reason == 1 ? "start " : "end ") + name);
    // False leaves the event unconsumed: the log only watches.
    return false;
  }
  std::vector<std::string> seen;
};

class WindowAnimations : public WindowFixture {
protected:
  // The document is built by hand and attached to the view before `box` is appended. The log is
  // attached before a test adds an animation, so that no start event is missed, and pump() works
  // off the messages from showing the window first.
  void SetUp() override {
    WindowFixture::SetUp();
    w = make_frame();
    ASSERT_TRUE(w->get_hwnd());
    ShowWindow(w->get_hwnd(), SW_SHOW);
    doc = new html::document(u"file:///a.htm", html::tag::id_html);
    w->current_document = doc;
    doc->attach_view(w.ptr());
    box = new html::element(html::tag::id_div);
    doc->append_child(box, w.ptr());
    log = new animation_event_log();
    box->attach_behavior(w.ptr(), log.ptr());
    pump();
  }
  void TearDown() override {
    // A test that has unloaded the document itself sets `doc` to null, which keeps it from being
    // unloaded a second time here.
    if (doc) w->unload_document(true);
    w = nullptr;
    WindowFixture::TearDown();
  }
  // Moves the clock on in frame-timer ticks.
  void run_for(DWORD ms) {
    // Whole ticks only: a time that is no multiple of the tick is rounded up, so tests allow for a
    // little more than `ms`.
    for (DWORD t = 0; t < ms; t += d2d::window::animation_frame_ms) advance(d2d::window::animation_frame_ms);
  }
  // The window lists an element once for each of its animations, so two animations on one element
  // give 2.
  size_t listed(html::element* e) const {
    size_t n = 0;
    for (const auto& entry : w->animated_elements) n += entry.ptr() == e;
    return n;
  }

  tool::handle<d2d::frame_window> w;
  tool::handle<html::document> doc;
  html::element_handle box;
  tool::handle<animation_event_log> log;
};

TEST_F(WindowAnimations, FrameTimerStepsUntilTheAnimationEnds) {
  uint32_t t0 = w->get_time();
  tool::handle<scripted_animation> a(new scripted_animation(20, {30, 30}));
  ASSERT_TRUE(w->add_animation(box.ptr(), a.ptr(), nullptr, nullptr));
  EXPECT_EQ(a->start_time, t0);
  EXPECT_EQ(a->next_step_time, t0 + 20);
  EXPECT_EQ(box->animations, a);
  EXPECT_NE(w->animation_timer, 0u);
  run_for(200);
  // Due at +20, +50 and +80, each stepped on the first tick that finds it due.
  ASSERT_EQ(a->steps.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // A step may come up to 8 ms early and must come less than 10 ms late. For i = 1 the due time
    // is t0 + 50, so t0 + 42 to t0 + 59 is accepted. Dues are counted from t0, so lateness may not
    // add up from step to step.
    uint32_t due = t0 + 20 + 30 * uint32_t(i);
    EXPECT_GE(a->steps[i] + 8, due) << i;
    EXPECT_LT(a->steps[i], due + 10) << i;
  }
  EXPECT_EQ(a->stops, 1);
  EXPECT_FALSE(box->animations);
  EXPECT_EQ(listed(box.ptr()), 0u);
  EXPECT_EQ(w->animation_timer, 0u) << "the timer stops with nothing left to animate";
  EXPECT_EQ(log->seen, (std::vector<std::string>{"start scripted", "end scripted"}));
}

TEST_F(WindowAnimations, StartingWithNothingToAnimateEndsAtOnce) {
  // A start delay of 0 means there is nothing to run. The animation is still stopped and its end
  // callback called, but add_animation() answers false and no start event is sent.
  tool::handle<scripted_animation> a(new scripted_animation(0, {}));
  int callbacks = 0;
  a->end_callbacks.push([&](html::view* v, html::element* e, html::animation* self) {
    EXPECT_EQ(v, w.ptr());
    EXPECT_EQ(e, box.ptr());
    EXPECT_EQ(self, a.ptr());
    ++callbacks;
  });
  EXPECT_FALSE(w->add_animation(box.ptr(), a.ptr(), nullptr, nullptr));
  EXPECT_EQ(a->stops, 1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(box->animations);
  EXPECT_FALSE(w->has_animations());
  // Events still waiting are given their turn before the log is read.
  w->do_idle();
  EXPECT_EQ(log->seen, (std::vector<std::string>{"end scripted"}));
}

TEST_F(WindowAnimations, TwoAnimationsOnOneElementStepApart) {
  uint32_t t0 = w->get_time();
  // The fast one falls due at 10, 20, 30 and 40: three results and a fourth step that answers 0.
  // The slow one has a single step at 70, which at the earliest comes at 62, well after the first
  // run_for(30).
  tool::handle<scripted_animation> fast(new scripted_animation(10, {10, 10, 10}));
  tool::handle<scripted_animation> slow(new scripted_animation(70, {}));
  w->add_animation(box.ptr(), fast.ptr(), nullptr, nullptr);
  w->add_animation(box.ptr(), slow.ptr(), nullptr, nullptr);
  EXPECT_EQ(listed(box.ptr()), 2u);
  EXPECT_EQ(box->animations, slow) << "the newest heads the chain";
  run_for(30);
  EXPECT_EQ(slow->steps.size(), 0u);
  EXPECT_GE(fast->steps.size(), 2u);
  run_for(100);
  EXPECT_EQ(fast->steps.size(), 4u);
  ASSERT_EQ(slow->steps.size(), 1u);
  EXPECT_GE(slow->steps[0] + 8, t0 + 70);
  EXPECT_EQ(listed(box.ptr()), 0u);
  // A start and an end event for each of the two animations.
  EXPECT_EQ(log->seen.size(), 4u);
}

TEST_F(WindowAnimations, OneStepPerQuantumWithTheTolerance) {
  tool::handle<scripted_animation> a(new scripted_animation(5, {5, 5, 5, 5, 5, 5}));
  w->add_animation(box.ptr(), a.ptr(), nullptr, nullptr);
  // A 5 ms delay is due within the 8 ms tolerance at once; asking twice in one quantum steps once.
  winapi_testing::advance_clock(8);
  w->check_visibility();
  w->check_visibility();
  EXPECT_EQ(a->steps.size(), 1u);
  EXPECT_TRUE(w->frame_requested);
  winapi_testing::advance_clock(8);
  w->check_visibility();
  EXPECT_EQ(a->steps.size(), 2u) << "5 ms later, with 8 ms of tolerance, it is due at the next quantum";
}

TEST_F(WindowAnimations, AStepLongerThanTheQuantumIsNotSteppedAgainInsideItself) {
  // The first step begins at 16 and ends at 28, when the next one, due at 32, is already within
  // the 8 ms tolerance. A paint run from inside the step would therefore step again, and the 20
  // results would let that go on.
  tool::handle<scripted_animation> a(new scripted_animation(16, std::vector<uint32_t>(20, 16)));
  a->step_cost = 12;
  w->add_animation(box.ptr(), a.ptr(), nullptr, nullptr);
  winapi_testing::advance_clock(16);
  w->check_visibility();
  EXPECT_EQ(a->steps.size(), 1u) << "the frame's paint comes after the step, not inside it";
  // The step left the window invalidated, so UpdateWindow() sends WM_PAINT at once. This second
  // step again outlasts the delay, yet one paint makes only one step.
  UpdateWindow(w->get_hwnd());
  EXPECT_EQ(a->steps.size(), 2u) << "the paint steps what came due meanwhile, once";
}

TEST_F(WindowAnimations, HiddenWindowsDoNotStep) {
  tool::handle<scripted_animation> a(new scripted_animation(10, {10, 10, 10, 10, 10, 10, 10, 10}));
  w->add_animation(box.ptr(), a.ptr(), nullptr, nullptr);
  run_for(10);
  EXPECT_EQ(w->visibility_state, 1);
  // How many steps the first ticks made is not the point, so the count is taken here and compared
  // after 100 hidden milliseconds, time enough for several 10 ms steps.
  size_t before = a->steps.size();
  ShowWindow(w->get_hwnd(), SW_HIDE);
  run_for(100);
  EXPECT_EQ(a->steps.size(), before);
  EXPECT_EQ(w->visibility_state, 0);
  ShowWindow(w->get_hwnd(), SW_SHOW);
  uint32_t shown_at = w->get_time();
  run_for(20);
  ASSERT_GT(a->steps.size(), before);
  // steps[before] is the first step after the window was shown again. Its time shows that steps
  // missed while hidden are not made up with their old times.
  EXPECT_GE(a->steps[before], shown_at) << "stepping resumes from the current time";
  EXPECT_EQ(w->visibility_state, 1);
}

TEST_F(WindowAnimations, StoppingAndUnloading) {
  // Delays of 1000 ms keep these animations from stepping during the test, so each stop counted
  // below comes from a call made here.
  tool::handle<scripted_animation> stoppable(new scripted_animation(1000, {}));
  tool::handle<scripted_animation> kept(new scripted_animation(1000, {}, false));
  html::element_handle other(new html::element(html::tag::id_div));
  doc->append_child(other, w.ptr());
  tool::handle<scripted_animation> third(new scripted_animation(1000, {}));
  w->add_animation(box.ptr(), stoppable.ptr(), nullptr, nullptr);
  w->add_animation(box.ptr(), kept.ptr(), nullptr, nullptr);
  w->add_animation(other.ptr(), third.ptr(), nullptr, nullptr);
  w->stop_stoppable_animations();
  EXPECT_EQ(stoppable->stops, 1);
  EXPECT_EQ(third->stops, 1);
  EXPECT_EQ(kept->stops, 0);
  // `kept` answers false to is_stoppable() and stays on the element, while `stoppable`, behind it
  // in the same chain, is taken out. `other` has nothing left and leaves the list.
  EXPECT_EQ(box->animations, kept);
  EXPECT_EQ(listed(other.ptr()), 0u);
  tool::handle<scripted_animation> again(new scripted_animation(1000, {}));
  w->add_animation(other.ptr(), again.ptr(), nullptr, nullptr);
  // The events of the starts and stops so far are delivered and then cleared, so that the log
  // shows only what unloading sends.
  w->do_idle();
  log->seen.clear();
  // Unloading ends each remaining animation once, with its end event.
  w->unload_document(true);
  doc = nullptr;
  EXPECT_EQ(kept->stops, 1);
  EXPECT_EQ(again->stops, 1);
  EXPECT_FALSE(w->has_animations());
  // Two animations end, but the log is attached to `box` alone, so the end of `again` on `other`
  // does not appear.
  EXPECT_EQ(log->seen, (std::vector<std::string>{"end scripted"})) << "the one on the logged element";
}

}  // namespace
}  // namespace mswin::testing
