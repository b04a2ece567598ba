// requestAnimationFrame: one animator per document context, its first frame 16 ms after the
// first request and one every 8 ms while callbacks keep coming; ids are serials per pending
// callback; cancelled callbacks never run; a throwing callback stops nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_timer_fixture.h"

namespace {

using script_test::timed_page;

// The view times of the frames that ran while the clock moved on by ms, from the start.
std::vector<uint32_t> frame_times(timed_page& t, uint32_t ms) {
  std::vector<uint32_t> out;
  for (uint32_t ms_done = 0; ms_done < ms; ++ms_done) {
    t.advance(1);
    std::string ran = t.page.eval("frames.splice(0).join()");
    if (!ran.empty()) out.push_back(uint32_t(std::stoul(ran)) - t.started);
  }
  return out;
}

// The animator asks for 16 ms before its first step and 8 ms between steps; the view steps it
// once a quantum, up to a quantum early.
TEST(ScriptFrames, FirstFrameAfter16MsThenEvery8WhileRequested) {
  timed_page t;
  t.page.eval(
      "globalThis.frames = []; globalThis.left = 3;"
      "globalThis.frame = time => { frames.push(time); if (--left) requestAnimationFrame(frame); };"
      "requestAnimationFrame(frame)");
  tool::handle<qjs::script_frame_animator> animator = t.page.ctx->frame_animator;
  ASSERT_TRUE(animator);
  EXPECT_EQ(animator->next_step_time - animator->start_time, 16u);
  std::vector<uint32_t> times = frame_times(t, 48);
  ASSERT_EQ(times.size(), 3u) << "one call a frame, each re-request waits for the next";
  EXPECT_GE(times[0], 16u);
  EXPECT_LT(times[0], 24u);
  EXPECT_EQ(times[1] - times[0], 8u);
  EXPECT_EQ(times[2] - times[1], 8u);
  EXPECT_FALSE(t.page.ctx->frame_animator) << "a frame without requests ends the animator";
  EXPECT_FALSE(t.page.doc->animations);
  t.page.eval("left = 1; requestAnimationFrame(frame)");
  ASSERT_TRUE(t.page.ctx->frame_animator);
  EXPECT_NE(t.page.ctx->frame_animator.ptr(), animator.ptr());
  EXPECT_EQ(t.page.ctx->frame_animator->next_step_time - t.page.view->get_time(), 16u) << "a new animator starts again";
  uint32_t requested = t.page.view->get_time() - t.started;
  times = frame_times(t, 30);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_GE(times[0] - requested, 16u);
}

TEST(ScriptFrames, SameFunctionOnceSameIdAndTime) {
  timed_page t;
  EXPECT_EQ(t.page.eval("globalThis.frames = []; globalThis.f = time => frames.push('f' + time);"
                        "globalThis.g = time => frames.push('g' + time);"
                        "[requestAnimationFrame(f), requestAnimationFrame(f), requestAnimationFrame(g)].map(String).join()"),
            "1,1,2");
  t.advance(24);
  EXPECT_EQ(t.page.eval("frames.map(s => s[0]).join()"), "f,g");
  EXPECT_EQ(t.page.eval("frames[0].slice(1) === frames[1].slice(1) && frames[0].slice(1) > 0"), "true") << "one time for the frame";
  EXPECT_EQ(t.page.eval("String(requestAnimationFrame(f))"), "3") << "a new request after the frame ran";
}

TEST(ScriptFrames, CancelledCallbacksNeverRun) {
  struct row {
    const char* script;
    const char* answer;
    const char* ran;
  } rows[] = {
      {"const a = requestAnimationFrame(f); [cancelAnimationFrame(a), cancelAnimationFrame(a)].join()", "true,false", ""},
      {"requestAnimationFrame(f); [cancelAnimationFrame(9), cancelAnimationFrame('1')].join()", "false,false", "f"},
      {"requestAnimationFrame(f); String(cancelAnimationFrame(1n))", "true", ""},
      // From inside a frame: a callback of the same frame not yet run.
      {"requestAnimationFrame(() => { frames.push('a'); cancelAnimationFrame(2); }); String(requestAnimationFrame(f))", "2", "a"},
      {"requestAnimationFrame(() => { frames.push('a'); globalThis.c = cancelAnimationFrame(1); }); 'x'", "x", "a"},
  };
  for (const row& r : rows) {
    timed_page t;
    t.page.eval("globalThis.frames = []; globalThis.f = () => frames.push('f');");
    EXPECT_EQ(t.page.eval(r.script), r.answer) << r.script;
    t.advance(40);
    EXPECT_EQ(t.page.eval("frames.join()"), r.ran) << r.script;
  }
  timed_page t;
  t.page.eval("requestAnimationFrame(() => { globalThis.c = cancelAnimationFrame(1); })");
  t.advance(24);
  EXPECT_EQ(t.page.eval("c"), "false") << "a callback that ran is no longer pending";
}

// The view steps animations once a quantum of the clock, so the first frame comes 16 to 23 ms
// after the request and the second 8 ms later: by 31 ms at the latest, whatever the phase.
TEST(ScriptFrames, AThrowingCallbackStopsNothing) {
  for (uint32_t phase = 0; phase < 8; ++phase) {
    timed_page t(phase);
    t.page.eval(
        "globalThis.frames = [];"
        "function broken() { frames.push('broken'); throw new Error('frame broke'); }"
        "function after() { frames.push('after'); if (frames.length < 4) requestAnimationFrame(broken), requestAnimationFrame(after); }"
        "requestAnimationFrame(broken); requestAnimationFrame(after);");
    t.advance(31);
    EXPECT_EQ(t.page.eval("frames.join()"), "broken,after,broken,after") << "phase " << phase;
    std::string reported = t.reported();
    EXPECT_NE(reported.find("frame broke"), std::string::npos) << reported;
  }
}

TEST(ScriptFrames, TheContextsEndStopsItsFrames) {
  timed_page t;
  t.page.eval("globalThis.frames = []; requestAnimationFrame(() => frames.push(1));");
  tool::handle<qjs::script_frame_animator> animator = t.page.ctx->frame_animator;
  ASSERT_TRUE(animator);
  t.page.ctx->release_script_state();
  EXPECT_FALSE(t.page.ctx->frame_animator);
  EXPECT_TRUE(animator->pending.is_empty());
  t.advance(30);
  EXPECT_FALSE(t.page.doc->animations) << "the emptied animator ended at its step";
}

}  // namespace
