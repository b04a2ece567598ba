// Script timers and posted calls: delays and their minimums, ids, clearing (also from inside a
// callback), the idle pump before a timer, errors, bad arguments, timers of a document that
// went, and the element timer and hot keys reaching script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cstring>

#include "html/markup/istream.h"
#include "html/markup/tags.h"
#include "winapi_testing.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "script_timer_fixture.h"
#include "xdomjs/runtime/timer_callback.h"
#include "xdomjs/runtime/value_conversion.h"

namespace {

using script_test::timed_page;
using times = std::vector<uint32_t>;

std::string joined(const times& t) {
  std::string out;
  for (uint32_t ms : t) out += (out.empty() ? "" : ",") + std::to_string(ms);
  return out;
}

TEST(ScriptTimers, DelaysAndMinimums) {
  // Delays go through script's conversion to a 32 bit integer and are then raised to a minimum. So
  // 2.9 is cut to 2, 2 ** 32 + 9 wraps to 9, [12] reads as 12, and NaN, null and {} become 0. A
  // timeout waits at least 1 ms; an interval at least 16 ms, which gives 16, 32 and 48 within the
  // 50 ms watched.
  struct row {
    const char* schedule;
    const char* fired_at;
  } rows[] = {
      {"setTimeout(tick)", "1"},
      {"setTimeout(tick, 0)", "1"},
      {"setTimeout(tick, -20)", "1"},
      {"setTimeout(tick, {})", "1"},
      {"setTimeout(tick, 2.9)", "2"},
      {"setTimeout(tick, '7')", "7"},
      {"setTimeout(tick, true)", "1"},
      {"setTimeout(tick, null)", "1"},
      {"setTimeout(tick, [12])", "12"},
      {"setTimeout(tick, NaN)", "1"},
      {"setTimeout(tick, 2 ** 32 + 9)", "9"},
      {"setTimeout(tick, 30)", "30"},
      {"post(tick)", "1"},
      {"setInterval(tick, 1)", "16,32,48"},
      {"setInterval(tick, 0)", "16,32,48"},
      {"setInterval(tick, 20)", "20,40"},
  };
  for (const row& r : rows) {
    timed_page t;
    t.page.eval((std::string("globalThis.n = 0; function tick() { n++; } ") + r.schedule).c_str());
    EXPECT_EQ(joined(t.times_counter_moves("n", 50)), r.fired_at) << r.schedule;
    EXPECT_EQ(t.reported(), "") << r.schedule;
  }
}

// Timeouts, intervals and posted calls draw from one sequence of ids, while animation frames have
// their own. Both start at 1 in each context, as the second page shows.
TEST(ScriptTimers, IdsCountPerContextAsBigInts) {
  timed_page t;
  EXPECT_EQ(t.page.eval("const f = () => {}; [setTimeout(f), setInterval(f), post(f)].map(String).join()"), "1,2,3");
  EXPECT_EQ(t.page.eval("typeof setTimeout(f)"), "bigint");
  EXPECT_EQ(t.page.eval("String(requestAnimationFrame(f))"), "1") << "frame ids count apart";
  timed_page other;
  EXPECT_EQ(other.page.eval("String(setTimeout(() => {}))"), "1");
}

// Each case schedules, clears and answers what the clear answered; n counts the calls made.
TEST(ScriptTimers, Clearing) {
  // The answer tells whether the argument could be taken as an id, not whether a timer was
  // stopped: clearTimeout(2) answers true though no such timer exists, while a string or an object
  // answers false. Each clear function stops only its own kind, so clearTimeout on an interval
  // answers true and the interval still runs at 16, 32 and 48 ms. A posted call counts as a
  // timeout here.
  struct row {
    const char* script;
    const char* answer;
    const char* calls;
  } rows[] = {
      {"clearTimeout(post(tick))", "true", "0"},
      {"clearTimeout(setTimeout(tick, 5))", "true", "0"},
      {"clearTimeout(setInterval(tick, 16))", "true", "3"},
      {"clearInterval(setTimeout(tick, 5))", "true", "1"},
      {"clearInterval(setInterval(tick, 16))", "true", "0"},
      {"setTimeout(tick); clearTimeout('1')", "false", "1"},
      {"setTimeout(tick); clearTimeout(1)", "true", "0"},
      {"setTimeout(tick); clearTimeout(1n)", "true", "0"},
      {"setTimeout(tick); clearTimeout(1.0)", "true", "0"},
      {"setTimeout(tick); clearTimeout({})", "false", "1"},
      {"setTimeout(tick); clearTimeout(2)", "true", "1"},
      {"clearTimeout()", "false", "0"},
      // From inside a callback: its own interval, then a timer still pending.
      {"const i = setInterval(() => { if (++n == 2) clearInterval(i); }, 16); true", "true", "2"},
      {"const i = setInterval(() => { if (++n == 2) clearTimeout(i); }, 16); true", "true", "3"},
      {"const late = setTimeout(tick, 40); post(() => clearTimeout(late)); true", "true", "0"},
      {"const o = setTimeout(() => { clearTimeout(o); n++; }, 1); true", "true", "1"},
  };
  for (const row& r : rows) {
    // A new page for each row starts the ids at 1 again, which the rows that clear a literal 1 or
    // 1n rely on.
    timed_page t;
    t.page.eval("globalThis.n = 0; function tick() { n++; }");
    EXPECT_EQ(t.page.eval(r.script), r.answer) << r.script;
    t.advance(50);
    EXPECT_EQ(t.page.eval("n"), r.calls) << r.script;
    EXPECT_EQ(t.reported(), "") << r.script;
  }
}

// The interval ends itself while its own callback is running. Afterwards its record must be gone
// from the list, and the view must not go on pointing at it as the current timer.
TEST(ScriptTimers, ClearedIntervalLeavesTheViewsList) {
  timed_page t;
  t.page.eval("globalThis.n = 0; const i = setInterval(() => { n++; clearInterval(i); }, 16)");
  t.advance(16);
  EXPECT_EQ(t.page.eval("n"), "1");
  EXPECT_TRUE(t.page.view->element_timers.is_empty());
  EXPECT_EQ(t.page.view->current_timer, nullptr);
}

TEST(ScriptTimers, ThisIsTheDocumentAndTheIdlePumpRunsFirst) {
  timed_page t;
  t.page.eval(
      "globalThis.log = [];"
      "setTimeout(function () { log.push(this === document ? 'timer on document' : 'timer'); });"
      "Promise.resolve().then(() => log.push('job'));");
  // Evaluating the script does not run its promise jobs. The job waits for the idle pump, which
  // comes just before the timer at 1 ms, so it is logged first although it was queued after the
  // timer was set.
  EXPECT_EQ(t.page.eval("log.join()"), "");
  t.advance(1);
  EXPECT_EQ(t.page.eval("log.join()"), "job,timer on document");
}

TEST(ScriptTimers, ErrorsAreReportedAndTheCallerGoesOn) {
  timed_page t;
  t.page.eval(
      "globalThis.n = 0;"
      "setInterval(() => { n++; throw new Error('interval broke'); }, 16);"
      "setTimeout(() => { throw new Error('timeout broke'); }, 1);"
      "setTimeout(() => { n += 100; }, 2);");
  // The timeout at 2 ms adds 100 and the interval adds 1 at 16 ms before it throws. An error ends
  // an interval; had it gone on, the calls at 32 and 48 ms would have made 103.
  t.advance(50);
  EXPECT_EQ(t.page.eval("n"), "101") << "the throwing interval ran once, the later timeout still ran";
  std::string reported = t.reported();
  EXPECT_NE(reported.find("timeout broke"), std::string::npos) << reported;
  EXPECT_NE(reported.find("interval broke"), std::string::npos) << reported;
  EXPECT_TRUE(t.page.view->element_timers.is_empty());
}

TEST(ScriptTimers, BadArgumentsScheduleNothing) {
  // The delay is converted before the function is checked, so a call with both arguments bad
  // reports the delay. An error thrown by valueOf is replaced by the same TypeError, and a BigInt
  // delay is refused although ids are BigInts.
  struct row {
    const char* call;
    const char* error;
  } rows[] = {
      {"setTimeout('n++')", "TypeError: setTimeout: not a function"},
      {"setTimeout()", "TypeError: setTimeout: not a function"},
      {"setInterval({}, 20)", "TypeError: setInterval: not a function"},
      {"post(null)", "TypeError: post: not a function"},
      {"requestAnimationFrame(1)", "TypeError: requestAnimationFrame: not a function"},
      {"setTimeout(() => {}, { valueOf() { throw new Error('no'); } })", "TypeError: int expected"},
      {"setTimeout(() => {}, Symbol())", "TypeError: int expected"},
      {"setInterval(() => {}, Symbol())", "TypeError: int expected"},
      {"setTimeout('not a function', Symbol())", "TypeError: int expected"},
      {"setTimeout(() => {}, 10n)", "TypeError: int expected"},
  };
  for (const row& r : rows) {
    timed_page t;
    EXPECT_EQ(t.page.eval(r.call), r.error) << r.call;
    EXPECT_TRUE(t.page.view->element_timers.is_empty()) << r.call;
    // The next timer still gets id 1, so a refused call must fail before it draws an id.
    EXPECT_EQ(t.page.eval("String(setTimeout(() => {}))"), "1") << "no id was taken by " << r.call;
  }
}

TEST(ScriptTimers, WithoutAViewNothingIsScheduled) {
  timed_page t;
  // The document is declared before the context that points to it, so it is destroyed after it.
  html::document lone(u"http://app/lone.htm", html::tag::id_html);
  tool::handle<qjs::context> c(new qjs::context(nullptr, &lone));
  // Without a view the scheduling functions do not throw: they answer 0, which is not an id that a
  // page hands out, as those start at 1. Clearing answers false even for a number.
  JSValue r = c->eval_script("[setTimeout(() => {}), post(() => {}), clearTimeout(1), clearInterval(1)].map(String).join()", "lone");
  EXPECT_EQ(qjs::js_to_string(c->engine_context(), r), tool::string("0,0,false,false"));
  JS_FreeValue(c->engine_context(), r);
  c->release_script_state();
}

// The timers of a document go with it: the next document's load drops them unfired.
TEST(ScriptTimers, ATimerOfADocumentThatWentNeverFires) {
  // This page is here for its manual clock, which stays in force while the separate view v loads
  // its documents. Its advance() would serve its own view, not v, so v's timers are fired by hand
  // below.
  timed_page t;
  tool::handle<script_test::serving_view> v(new script_test::serving_view());
  v->init_media_vars();
  auto load = [&](const std::string& markup) {
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), "http://app/a.htm", false);
    v->load_document_from_stream(in);
  };
  load("<html><body><script>setTimeout(() => console.error('first fired'), 5);"
       "setInterval(() => console.error('first ticked'), 16)</script></body></html>");
  ASSERT_EQ(v->element_timers.length(), 2u);
  // Holding the first document across the second load makes sure that its timers are dropped by
  // the load itself and not just because the document was freed.
  html::element_handle first(v->get_document());
  load("<html><body></body></html>");
  winapi_testing::advance_clock(40);
  // The ids are collected first because firing a timer can change the list being walked.
  std::vector<uint64_t> due;
  for (const html::view::timer_record& r : v->element_timers) due.push_back(r.id);
  for (uint64_t id : due) v->on_timer(id);
  EXPECT_EQ(v->sink->all().find("first"), std::string::npos) << v->sink->all();
  first.reset();
  v->unload_document(true);
}

TEST(ScriptTimers, ElementTimerStaysWhileItsFunctionAnswersTrue) {
  timed_page t("<html><body><p id=p></p></body></html>");
  // The function counts its calls on this, which is the element. It answers true twice and
  // 'truthy' the third time; only a real true keeps the timer, so it ends after three calls.
  const char* source = "(function () { this.calls = (this.calls || 0) + 1; return this.calls < 3 || 'truthy'; })";
  qjs::hvalue fn = qjs::hvalue::adopt(JS_Eval(t.page.js(), source, std::strlen(source), "fn", JS_EVAL_TYPE_GLOBAL));
  html::element* p = t.page.doc->find_by_id(tool::wchars(u"p"));
  ASSERT_TRUE(p);
  uint64_t timer = t.page.view->set_element_timer(p, 10, 1, 6);
  t.page.view->element_timers.find(timer)->extra = new qjs::timer_callback(fn);
  t.advance(100);
  // The count is read back through the element's script object, the same one the callback saw as
  // this. Both results are owned references, and adopt() releases them at the end of the scope.
  qjs::hvalue self = qjs::hvalue::adopt(qjs::element_to_js(t.page.js(), p));
  qjs::hvalue calls = qjs::hvalue::adopt(JS_GetPropertyStr(t.page.js(), self.get(), "calls"));
  EXPECT_EQ(qjs::js_to_string(t.page.js(), calls.get()), tool::string("3")) << "the third call answered a truthy non-true";
  EXPECT_TRUE(t.page.view->element_timers.is_empty());
}

TEST(ScriptTimers, HotKeysCallTheirFunction) {
  using answer = html::hotkeys<html::view>::hotkey_answer;
  // Only false gives ended; other results, such as undefined or 0, count as handled. A function
  // that throws, or a value that cannot be called, leaves the key not handled and is reported.
  struct row {
    const char* function;
    answer expected;
    const char* reported;
  } rows[] = {
      {"(function () { 'use strict'; globalThis.seen = String(this); })", answer::handled, ""},
      {"(() => 0)", answer::handled, ""},
      {"(() => false)", answer::ended, ""},
      {"(() => { throw new Error('hot key broke'); })", answer::not_handled, "hot key broke"},
      {"'not a function'", answer::not_handled, "not a function"},
  };
  for (const row& r : rows) {
    timed_page t;
    qjs::hvalue fn = qjs::hvalue::adopt(JS_Eval(t.page.js(), r.function, std::strlen(r.function), "fn", JS_EVAL_TYPE_GLOBAL));
    auto k = t.page.view->add_hotkey(65, 1, qjs::js_to_value(t.page.js(), fn.get()));
    EXPECT_EQ(t.page.view->on_hotkey(*k), r.expected) << r.function;
    std::string reported = t.reported();
    EXPECT_NE(reported.find(r.reported), std::string::npos) << r.function << ": " << reported;
    // Searching for an empty string succeeds in any text, so the rows that expect no report need
    // this exact comparison.
    if (*r.reported == 0) {
      EXPECT_EQ(reported, "") << r.function;
    }
    if (r.expected == answer::handled) {
      // The second character tells the strict function from the arrow. The function stored its
      // this as text, and "null" shows that hot keys are called with a null this; the arrow stores
      // nothing, so seen stays undefined.
      EXPECT_EQ(t.page.eval("globalThis.seen"), r.function[1] == 'f' ? "null" : "undefined");
    }
  }
  // This view never loaded a document, so there is no script context to call into and the key is
  // not handled, whatever value it was registered with.
  tool::handle<script_test::serving_view> empty(new script_test::serving_view());
  auto k = empty->add_hotkey(65, 1, tool::value::make_int(1));
  EXPECT_EQ(empty->on_hotkey(*k), answer::not_handled) << "no document";
  empty->on_destroy();
}

}  // namespace
