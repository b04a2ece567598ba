// The frames of a script animator without a view: the progress each step hands its callback,
// the delay to the next frame, the rate as an interval, and the end.
#include "html/paint/script_animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Progress and delay pair up by position: the callback adds one progress per call and run() one
// delay per start or step. text() rounds to thousandths, so 0.16 with a delay of 16 reads 160@16.
struct frame_log {
  std::vector<double> progress;
  std::vector<uint32_t> delays;
  std::string text() const {
    std::string out;
    for (size_t i = 0; i < progress.size(); ++i)
      out += (i ? " " : "") + std::to_string(int(progress[i] * 1000 + 0.5)) + "@" + std::to_string(delays[i]);
    return out;
  }
};

// Runs the animator from time 1000 at the given step times: the first at its start.
frame_log run(html::script_animator& a, std::vector<uint32_t> at, int answer_false_at = -1) {
  frame_log log;
  int calls = 0;
  // The callback refers to this function's locals, so after run() returns the animator needs a new
  // callback before it is stepped again.
  a.callback = [&](html::view*, html::element*, double p) {
    log.progress.push_back(p);
    // The index is compared before the increment: 0 is the call made from start, and the default
    // -1 matches none.
    return calls++ != answer_false_at;
  };
  a.start_time = 1000;
  uint32_t delay = a.start(nullptr, nullptr, nullptr, nullptr);
  log.delays.push_back(delay);
  for (uint32_t t : at) {
    // A delay of 0 means the end, so later times are dropped: "bounded" lists 200 but stops at
    // 100.
    if (!delay) break;
    delay = a.step(nullptr, nullptr, 1000 + t);
    log.delays.push_back(delay);
  }
  return log;
}

TEST(ScriptAnimator, ProgressAndDelays) {
  // A duration of -1 runs until the callback answers false, while 0 and -5 end in the first call.
  // The delay is 1000 / fps: 25 gives 40, and 5000 is held at 1 because 0 would mean the end.
  struct row {
    const char* name;
    int32_t duration, fps;
    std::vector<uint32_t> at;
    int answer_false_at;
    const char* expected;  // progress x 1000 @ delay, one per call
  } rows[] = {
      {"bounded", 100, 0, {16, 50, 99, 100, 200}, -1, "0@16 160@16 500@16 990@16 1000@0"},
      {"past the end at once", 100, 0, {250}, -1, "0@16 1000@0"},
      {"unbounded stays at 0", -1, 0, {16, 32, 100000}, 2, "0@16 0@16 0@0"},
      {"false first ends at once", 100, 0, {16}, 0, "0@0"},
      {"false midway", 100, 0, {16, 32, 48}, 1, "0@16 160@0"},
      {"zero duration is its last frame", 0, 0, {}, -1, "1000@0"},
      {"negative duration too", -5, 0, {}, -1, "1000@0"},
      {"25 per second", 1000, 25, {40, 80}, -1, "0@40 40@40 80@40"},
      {"rate 0 keeps 16", 1000, 0, {16}, -1, "0@16 16@16"},
      {"negative rate keeps 16", 1000, -3, {16}, -1, "0@16 16@16"},
      {"rate above 1000 steps every ms", 1000, 5000, {1, 2}, -1, "0@1 1@1 2@1"},
      {"the last answer is ignored", 10, 0, {10}, 1, "0@16 1000@0"},
  };
  for (const row& r : rows) {
    html::script_animator a;
    a.duration = r.duration;
    a.set_frame_rate(r.fps);
    EXPECT_EQ(run(a, r.at, r.answer_false_at).text(), r.expected) << r.name;
  }
}

// Halfway the curve gives 0.5 x 0.5 = 0.25, and reversed 1 - 0.25 = 0.75.
TEST(ScriptAnimator, EasingAndReverse) {
  html::script_animator a;
  a.duration = 100;
  a.easing.curve = [](const html::ease::ease_params&, float t, float b, float c, float d) { return b + c * (t / d) * (t / d); };
  EXPECT_EQ(run(a, {50, 100}).text(), "0@16 250@16 1000@0");
  a.easing.reversed = 1;
  EXPECT_EQ(run(a, {50, 100}).text(), "0@16 750@16 1000@0") << "1 - f(1 - t)";
}

TEST(ScriptAnimator, NameStoppabilityAndEventCode) {
  html::script_animator a;
  EXPECT_EQ(a.get_name(), tool::chars("scriptAnimation"));
  EXPECT_EQ(a.get_type_name(), tool::chars("html.script_animator"));
  EXPECT_EQ(a.event_code(), 160);
  EXPECT_FALSE(a.is_stoppable(nullptr, nullptr)) << "unbounded";
  a.duration = 10;
  EXPECT_TRUE(a.is_stoppable(nullptr, nullptr));
  // One of 10 milliseconds has passed, so the 0 comes from the absent callback, not from the
  // duration running out.
  a.start_time = 5;
  EXPECT_EQ(a.step(nullptr, nullptr, 6), 0u) << "no callback, no frames";
}

}  // namespace
