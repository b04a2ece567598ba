// Animations of elements from script on the manual clock: the progress each step gets (bounded,
// unbounded, at a frame rate, ended early, thrown out of), the end told to a callback or through
// a Promise, content replaced or morphed, and bad input.
#include <gtest/gtest.h>

#include <string>

#include "winapi_testing.h"
#include "xdomjs/runtime/script_timer_fixture.h"

namespace {

using script_test::timed_page;

const char* const animated_page = "<html><body><div id=box><span>old</span></div></body></html>";

// log gets "progress@ms" from each step (progress to three places) and the end's news.
const char* const animation_script =
    "globalThis.log = []; globalThis.box = document.getElementById('box');"
    "globalThis.clock = 0;"
    "globalThis.steps = (answer) => function (p) {"
    "  log.push(Math.round(p * 1000) / 1000 + '@' + clock); return answer(p, log.length); };"
    "globalThis.always = steps(() => true);"
    "globalThis.told = (what) => (v) => log.push(what + ' ' + v);";

// A page whose clock the script reads as globalThis.clock, in milliseconds since the start.
// Animations are stepped once in each 8 ms quantum; a step due within 8 ms counts as due, so
// that 16 ms frames come every 8 ms and 40 ms frames every 32 ms.
struct animated {
  timed_page t{animated_page};
  animated() { t.page.eval(animation_script); }
  // Evaluates the script at the start of a quantum, which is the clock's 0.
  std::string start(const char* script) {
    winapi_testing::advance_clock((8 - t.page.view->get_tick_count() % 8) % 8);
    t.started = t.page.view->get_tick_count();
    t.page.eval("clock = 0");
    return t.page.eval(script);
  }
  // Moves the clock on a millisecond at a time, with the pending jobs run after each.
  void run(uint32_t ms) {
    for (uint32_t i = 0; i < ms; ++i) {
      t.page.eval(("clock = " + std::to_string(t.page.view->get_tick_count() - t.started + 1)).c_str());
      t.advance(1);
      t.page.view->do_idle();
    }
  }
  std::string log() { return t.page.eval("String(log.splice(0))"); }
};

TEST(ElementAnimation, ProgressSequences) {
  struct row {
    const char* start;
    uint32_t run_ms;
    const char* expected;
  } rows[] = {
      {"box.animate(always, {duration: 100}, told('end'))", 150,
       "0@0,0.08@8,0.16@16,0.24@24,0.32@32,0.4@40,0.48@48,0.56@56,0.64@64,0.72@72,0.8@80,0.88@88,"
       "0.96@96,1@104,end true"},
      {"box.animate(steps((p, n) => n < 4), {}, told('end'))", 100, "0@0,0@8,0@16,0@24,end true"},
      {"box.animate(always, {duration: 200, FPS: 25}, told('end'))", 250,
       "0@0,0.16@32,0.32@64,0.48@96,0.64@128,0.8@160,0.96@192,1@224,end true"},
      {"box.animate(always, {duration: 40, FPS: 0})", 60, "0@0,0.2@8,0.4@16,0.6@24,0.8@32,1@40"},
      {"box.animate(always, {duration: 20, FPS: 5000})", 30, "0@0,0.05@1,0.4@8,0.8@16,1@24"},
      {"box.animate(steps((p, n) => n < 2), {duration: 1000}, told('end'))", 100, "0@0,0.008@8,end true"},
      {"box.animate(steps(() => false), {duration: 1000}, told('end'))", 50, "0@0,end true"},
      {"box.animate(steps((p, n) => { if (n == 2) throw new Error('step broke'); return true; }), {duration: 1000},"
       " told('end'))", 100, "0@0,0.008@8,end true"},
      {"box.animate(always, {duration: 100, ease: 'ease-in'})", 0, "0@0"},
      {"box.animate(always, {duration: NaN}, told('end'))", 10, "1@0,end true"},
      {"box.animate(always, {duration: -7}, told('end'))", 10, "1@0,end true"},
  };
  for (const row& r : rows) {
    animated a;
    a.start(r.start);
    a.run(r.run_ms);
    EXPECT_EQ(a.log(), r.expected) << r.start;
    std::string reported = a.t.reported();
    EXPECT_EQ(reported.find("step broke") != std::string::npos, std::string(r.start).find("throw") != std::string::npos)
        << r.start << ": " << reported;
  }
}

// The frame interval the animator asks the view for, whatever quantum the view serves it in.
TEST(ElementAnimation, FrameRateAsTheFirstDelay) {
  struct row {
    const char* options;
    uint32_t delay;
  } rows[] = {
      {"{}", 16}, {"{FPS: 25}", 40}, {"{FPS: 50}", 20}, {"{FPS: 0}", 16}, {"{FPS: -25}", 16},
      {"{FPS: 1000}", 1}, {"{FPS: 5000}", 1}, {"{FPS: 3}", 333}, {"{FPS: 'x'}", 16}, {"{FPS: Infinity}", 16},
  };
  for (const row& r : rows) {
    animated a;
    a.start((std::string("box.animate(always, ") + r.options + ")").c_str());
    html::element* box = a.t.page.doc->find_by_id(tool::wchars(u"box"));
    ASSERT_TRUE(box && box->animations) << r.options;
    EXPECT_EQ(box->animations->get_name(), tool::chars("scriptAnimation")) << r.options;
    EXPECT_EQ(box->animations->next_step_time - box->animations->start_time, r.delay) << r.options;
  }
}

TEST(ElementAnimation, PromisesAndEndCallbacks) {
  struct row {
    const char* start;
    const char* answer;
    const char* expected;  // after 300 ms
  } rows[] = {
      {"box.animate(always, {duration: 50}).then(told('resolved')) instanceof Promise", "true",
       "0@0,0.16@8,0.32@16,0.48@24,0.64@32,0.8@40,0.96@48,1@56,resolved true"},
      {"String(box.animate(always, {duration: 30}, told('end')))", "undefined", "0@0,0.267@8,0.533@16,0.8@24,1@32,end true"},
      {"box.animate(always).then(told('resolved')); 'x'", "x", "NaN@0,resolved false"},
      {"String(box.animate(always, 5, told('end')))", "undefined", "NaN@0,end false"},
      {"box.animate(always, {effect: 'slide-left', duration: 0}).then(told('resolved')); 'x'", "x",
       "NaN@0,resolved false"},
      {"box.animate(always, {effect: 'no-such-effect'}).then(told('resolved')); 'x'", "x", "NaN@0,resolved false"},
      {"String(box.animate('not a function', {duration: 10}))", "undefined", ""},
  };
  for (const row& r : rows) {
    animated a;
    EXPECT_EQ(a.start(r.start), r.answer) << r.start;
    a.run(300);
    EXPECT_EQ(a.log(), r.expected) << r.start;
  }
}

TEST(ElementAnimation, EndCallbackRunsWithTheElementAsThis) {
  animated a;
  a.start("box.animate(steps(() => false), {}, function (v) { log.push(String(this === box) + ' ' + v) })");
  a.run(20);
  EXPECT_EQ(a.log(), "0@0,true true");
  a.start("box.animate(steps(() => false), {}, () => { throw new Error('end broke') })");
  a.run(20);
  EXPECT_NE(a.t.reported().find("end broke"), std::string::npos);
}

TEST(ElementAnimation, MorphAndReplaceContent) {
  animated a;
  a.start("box.morphContent(always).then(told('morphed'))");
  a.run(250);
  std::string morph = a.log();
  EXPECT_NE(morph.find(",1@200,morphed true"), std::string::npos) << "200 ms by default: " << morph;
  EXPECT_NE(morph.find(",0.461@96,"), std::string::npos) << "the ease curve by default: " << morph;

  a.start("box.morphContent(always, {duration: 32, ease: 'linear'}).then(told('morphed'))");
  a.run(100);
  EXPECT_EQ(a.log(), "0@0,0.25@8,0.5@16,0.75@24,1@32,morphed true");

  EXPECT_EQ(a.start("box.replaceContent(function () { this.appendChild(document.createElement('b')); log.push('changed') })"
                          ".then(told('replaced')) instanceof Promise"),
            "true");
  a.run(10);
  EXPECT_EQ(a.log(), "changed,replaced false");
  EXPECT_EQ(a.t.page.eval("box.$('b').tag"), "b");

  a.start("box.replaceContent(<div><i>jsx</i></div>).then(told('replaced'))");
  a.run(10);
  EXPECT_EQ(a.log(), "replaced false");
  EXPECT_EQ(a.t.page.eval("[box.$('i')?.tag, box.$('b'), box.$('span')].join()"), "i,,");
  EXPECT_EQ(a.t.reported(), "");
}

TEST(ElementAnimation, BadInput) {
  animated a;
  script_test::expect_evals(a.t.page, {
      {"try { box.morphContent(5) } catch (e) { e.constructor.name + ' ' + e.message }", "TypeError step function expected"},
      {"try { box.replaceContent('x') } catch (e) { e.constructor.name + ' ' + e.message }",
       "TypeError JSX/VDOM or function expected"},
      {"try { Element.prototype.animate.call(null, always, {}) } catch (e) { e.message }", "Element expected"},
      {"try { Element.prototype.morphContent.call(null, always) } catch (e) { e.message }", "Element expected"},
      {"try { Element.prototype.replaceContent.call(undefined, always) } catch (e) { e.message }", "Element expected"},
      {"String(box.animate(always, {duration: 1e300, FPS: 'x', ease: Symbol.iterator}, () => {}))", "undefined"},
      {"String(box.animate(always, {duration: 2 ** 31 - 1, FPS: -Infinity}, () => {}))", "undefined"},
      {"try { box.animate(always, {get duration() { throw new Error('no') }}) } catch (e) { e.message }", "no"},
  });
  a.run(40);
  a.t.page.view->stop_all_animations();
  a.run(1);
}

// Animations still running when their page goes end with it: their end news reaches script
// while the context lives, and nothing they hold outlives the page.
TEST(ElementAnimation, RunningWhenThePageGoes) {
  script_test::scripted_page page(animated_page);
  page.eval(animation_script);
  page.eval("box.animate(always, {}, told('end')); box.animate(always, {duration: 1e6}).then(told('resolved'));"
            "box.morphContent(always); box.timer(10, always)");
  html::element* box = page.doc->find_by_id(tool::wchars(u"box"));
  ASSERT_TRUE(box && box->animations);
  page.doc->dispose_node(page.view.ptr());
  EXPECT_FALSE(box->animations);
  EXPECT_EQ(page.eval("String(log.splice(0))"), "0@0,0@0,0@0,end true");
}

}  // namespace
