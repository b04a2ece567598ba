// The element's script timers on the manual clock: one per function code (restarting, two
// functions, closures of one function), stopping, handlers that keep or end their timer, and
// bad arguments.
#include <gtest/gtest.h>

#include <string>

#include "xdomjs/runtime/script_timer_fixture.h"
#include "xdomjs/runtime/script_timer_kinds.h"

namespace {

using script_test::timed_page;

// Script starts timers with an element's timer member, and the tests move the clock by hand, so
// firing times are exact. Handlers add names to a log, which is turned into text such as
// f@100,f@200 that shows both order and time. The view's own timer records show how many timers an
// element has pending. Each test evaluates timer_script first, because the expressions use the
// functions and elements it defines.
const char* const timer_page = "<html><body><p id=p></p><p id=q></p></body></html>";

// The return value decides a timer's fate: f, g and the arrow functions return true and go on,
// while once returns nothing and ends. Each call of arrow makes a new function object from the
// same code, which is the case that tells identity by code from identity by object.
const char* const timer_script =
    "globalThis.log = [];"
    "globalThis.p = document.getElementById('p'); globalThis.q = document.getElementById('q');"
    "globalThis.note = (name) => log.push(name);"
    "globalThis.f = function () { note('f'); return true; };"
    "globalThis.g = function () { note('g'); return true; };"
    "globalThis.once = function () { note('once'); };"
    "globalThis.arrow = () => function () { note('arrow'); return true; };";

// What the handlers noted while the clock moves on by ms, each with the millisecond since the
// page's start at which it was noted.
std::string noted(timed_page& t, uint32_t ms) {
  // The clock moves one millisecond at a time because names are stamped after each step; a single
  // large step would give all of them the same time.
  std::string out;
  for (uint32_t i = 0; i < ms; ++i) {
    t.advance(1);
    // splice(0) returns the entries and empties the log, so each step sees just what was noted in
    // it.
    std::string names = t.page.eval("log.splice(0).join()");
    if (names.empty()) continue;
    std::string at = "@" + std::to_string(t.page.view->get_tick_count() - t.started);
    // Several handlers can fire in one millisecond, and each name gets the stamp: "f,g" at 100
    // becomes f@100,g@100. For the last name the length passed to substr is far too large, which
    // substr cuts to the end of the string.
    for (size_t from = 0;;) {
      size_t comma = names.find(',', from);
      out += (out.empty() ? "" : ",") + names.substr(from, comma - from) + at;
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
  }
  return out;
}

// Counts just the records of this element and of the element timer kind, so a timer on "q" doesn't
// show up in the count for "p".
size_t element_timers_of(timed_page& t, const char16_t* id) {
  html::element* e = t.page.doc->find_by_id(tool::wchars(id, std::char_traits<char16_t>::length(id)));
  size_t n = 0;
  for (const html::timer_record& r : t.page.view->element_timers)
    if (r.target.ptr() == e && r.kind == qjs::script_timer_kind::element) ++n;
  return n;
}

// Periods are cut to 32 bits: 2 ** 32 + 100 fires at 100. NaN counts as 0 and sets nothing, and -5
// fires at the first step. A handler that stops its own timer isn't revived by returning true. The
// one that sets itself again with 30 fires at 70, then at 100, 130 and so on up to 250.
TEST(ElementTimer, OnePerFunctionCode) {
  struct row {
    const char* script;
    size_t timers;
    const char* fired;  // in the first 250 ms
  } rows[] = {
      {"p.timer(100, f) + ' ' + p.timer(100, f)", 1, "f@100,f@200"},
      {"p.timer(100, f); p.timer(100, g)", 2, "f@100,g@100,f@200,g@200"},
      {"p.timer(100, arrow()); p.timer(100, arrow())", 1, "arrow@100,arrow@200"},
      {"p.timer(100, f); q.timer(100, f)", 1, "f@100,f@100,f@200,f@200"},
      {"p.timer(100, f); p.timer(0, f)", 0, ""},
      {"p.timer(100, once)", 1, "once@100"},
      {"p.timer(100, 'text')", 0, ""},
      {"p.timer(100)", 0, ""},
      {"p.timer(NaN, f)", 0, ""},
      {"p.timer(-5, once)", 1, "once@1"},
      {"p.timer(2 ** 32 + 100, once)", 1, "once@100"},
      {"p.timer(60, function () { note('self'); this.timer(0, arguments.callee); return true; })", 1, "self@60"},
      {"p.timer(70, function h() { note('h'); p.timer(30, h); return true; })", 1, "h@70,h@100,h@130,h@160,h@190,h@220,h@250"},
  };
  for (const row& r : rows) {
    // A new page for each row starts the clock and the timer list afresh.
    timed_page t(timer_page);
    t.page.eval(timer_script);
    std::string answer = t.page.eval(r.script);
    // Counted before the clock moves, so a timer that will end after one firing still counts as 1.
    EXPECT_EQ(element_timers_of(t, u"p"), r.timers) << r.script;
    EXPECT_EQ(noted(t, 250), r.fired) << r.script << " answered " << answer;
    EXPECT_EQ(t.reported(), "") << r.script;
  }
}

// The call answers false whether it starts, stops or ignores a timer. The timer set at 0 would
// fire at 100, but setting it again at 60 moves that to 160; the next would be at 260, past the
// 210 reached here, and is then stopped.
TEST(ElementTimer, RestartingAndTheAnswer) {
  timed_page t(timer_page);
  t.page.eval(timer_script);
  EXPECT_EQ(t.page.eval("[p.timer(100, f), p.timer(0, f), p.timer(1, 'x')].join()"), "false,false,false");
  EXPECT_EQ(t.page.eval("p.timer(100, f)"), "false");
  EXPECT_EQ(noted(t, 60), "");
  t.page.eval("p.timer(100, f)");
  EXPECT_EQ(noted(t, 150), "f@160") << "set again, it runs its period from then";
  EXPECT_EQ(t.page.eval("String(p.timer(0, f))"), "false");
  EXPECT_EQ(noted(t, 200), "");
}

// The error must reach the page's report, and the timer's record must be gone, not merely silent.
TEST(ElementTimer, AThrowingHandlerEndsItsTimer) {
  timed_page t(timer_page);
  t.page.eval(timer_script);
  t.page.eval("p.timer(20, function () { note('boom'); throw new Error('timer broke'); })");
  EXPECT_EQ(noted(t, 100), "boom@20");
  EXPECT_NE(t.reported().find("timer broke"), std::string::npos);
  EXPECT_EQ(element_timers_of(t, u"p"), 0u);
}

// The error raised while converting a period is replaced by the member's own message. For 1e300
// just the answer is checked; the stop that follows clears whatever it set, so the final count is
// 0 either way.
TEST(ElementTimer, BadReceiversAndPeriods) {
  timed_page t(timer_page);
  t.page.eval(timer_script);
  script_test::expect_evals(t.page, {
      {"try { Element.prototype.timer.call(null, 10, f) } catch (e) { e.message }", "Element expected"},
      {"try { Element.prototype.timer.call({}, 10, f) } catch (e) { e.message }", "Element expected"},
      {"try { p.timer(Symbol(), f) } catch (e) { e.message }", "int expected"},
      {"try { p.timer({ valueOf() { throw 1 } }, f) } catch (e) { e.message }", "int expected"},
      {"p.timer(1e300, f)", "false"},
  });
  t.page.eval("p.timer(0, f)");
  EXPECT_EQ(element_timers_of(t, u"p"), 0u);
}

}  // namespace
