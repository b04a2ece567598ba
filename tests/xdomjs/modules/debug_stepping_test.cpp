// "@debug"'s breakpoints and stepping: which lines stop for a table of scripts, breakpoints and
// the handler's answers, in a debugged context; the breakpoint list's errors and removal.
#include <gtest/gtest.h>

#include <string>

#include "xdomjs/modules/debug_page.h"

namespace {

using script_test::debug_page;

// Line numbers matter: the rows name them.
constexpr const char* functions =
    "function inner() {\n"           // 1
    "  let x = 1;\n"                 // 2
    "  return x;\n"                  // 3
    "}\n"                            // 4
    "function middle() {\n"          // 5
    "  inner();\n"                   // 6
    "  return 2;\n"                  // 7
    "}\n"                            // 8
    "function outer() {\n"           // 9
    "  middle();\n"                  // 10
    "  return 3;\n"                  // 11
    "}\n"                            // 12
    "function paused() {\n"          // 13
    "  debugger;\n"                  // 14
    "  return 4;\n"                  // 15
    "}\n"                            // 16
    "function looped() {\n"          // 17
    "  let n = 0; for (let i = 0; i < 3; i++) n += i;\n"  // 18
    "  return n;\n"                  // 19
    "}\n";                           // 20

// A debugged page whose handler writes each stop as file:line, answering from a list (0 once it
// is spent); the functions are in "a.js", and "peer.js" holds the client's own code.
struct stepping_page : debug_page {
  stepping_page() {
    JS_SetContextDebugged(js(), 1);
    ctx->eval_in_context(tool::chars(functions), "a.js", false, 1);
    ctx->eval_in_context(tool::chars("function peer() {\n  debugger;\n  return inner();\n}\n"), "peer.js", false, 1);
    eval("var stops = [], answers = [];"
         "var record = (file, line, stack) => { stops.push(file + ':' + line + '/' + stack.length);"
         " return answers.length ? answers.shift() : 0; };");
  }
};

struct stepping_row {
  const char* breakpoints;
  const char* answers;
  const char* run;
  const char* expected;
};

TEST(DebugStepping, Stops) {
  const stepping_row rows[] = {
      {"[{filename: 'a.js', lineno: 6}]", "[]", "outer()", "a.js:6/3"},
      {"[]", "[]", "outer(); paused()", "a.js:14/2"},
      // step in: every next line anywhere, into the call
      {"[{filename: 'a.js', lineno: 6}]", "[1, 1, 1, 1]", "outer()", "a.js:6/3 a.js:2/4 a.js:3/4 a.js:7/3 a.js:11/2"},
      // step over from two frames deep: the call's lines do not stop
      {"[{filename: 'a.js', lineno: 6}]", "[3, 3]", "outer()", "a.js:6/3 a.js:7/3 a.js:11/2"},
      // step out: only a shallower frame
      {"[{filename: 'a.js', lineno: 2}]", "[2, 2]", "outer()", "a.js:2/4 a.js:7/3 a.js:11/2"},
      // the same line again does not stop a step in
      {"[{filename: 'a.js', lineno: 18}]", "[1]", "looped()", "a.js:18/2 a.js:19/2"},
      // after 0 only breakpoints and debugger statements
      {"[{filename: 'a.js', lineno: 2}]", "[0]", "outer(); paused()", "a.js:2/4 a.js:14/2"},
      // the client's file never stops, not even at a debugger statement or a step in
      {"[{filename: 'peer.js', lineno: 3}, {filename: 'a.js', lineno: 2}]", "[1, 0]", "peer()", "a.js:2/3 a.js:3/3"},
  };
  for (const stepping_row& r : rows) {
    stepping_page page;
    page.eval((std::string("D.setBreakpointHandler(record, 'peer.js'); D.setBreakpoints(") + r.breakpoints +
               "); answers = " + r.answers)
                  .c_str());
    page.eval(r.run);
    EXPECT_EQ(page.eval("stops.join(' ')"), r.expected) << r.breakpoints << " " << r.answers << " " << r.run;
  }
}

TEST(DebugStepping, AHandlerThatWaitsNeverNestsAStop) {
  stepping_page page;
  page.eval("D.setBreakpointHandler((f, l) => { stops.push(f + ':' + l); inner(); paused(); return stops.length < 2 ? 1 : 0; });"
            "D.setBreakpoints([{filename: 'a.js', lineno: 2}]);");
  page.eval("inner()");
  EXPECT_EQ(page.eval("stops.join(' ')"), "a.js:2 a.js:3");
}

TEST(DebugStepping, FailedAnswersAndBreakpointLists) {
  stepping_page page;
  EXPECT_EQ(page.eval("D.setBreakpointHandler(record); D.setBreakpoints([{filename: 'a.js', lineno: 2}])"), "true");
  EXPECT_EQ(page.eval("try { D.setBreakpoints([{filename: 'a.js', lineno: Symbol()}]) } catch (e) { e.message }"),
            "int expected");
  // an answer that is no integer is reported; the step mode stays 0
  page.eval("answers = [Symbol()]; inner(); stops = []");
  EXPECT_NE(page.view->sink->all().find("int expected"), std::string::npos) << page.view->sink->all();
  EXPECT_EQ(page.eval("inner(); stops.join(' ')"), "a.js:2/2");
  EXPECT_EQ(page.eval("D.setBreakpoints(null); stops = []; inner(); paused(); stops.join(' ')"), "a.js:14/2");
  EXPECT_EQ(page.eval("D.setBreakpoints([{filename: 'a.js', lineno: 2}]); D.setBreakpointHandler(null);"
                      " D.setBreakpointHandler(record); stops = []; inner(); stops.join(' ')"),
            "");
  EXPECT_EQ(page.eval("D.setBreakpointHandler(null); stops = []; paused(); stops.join(' ')"), "");
  // a list claiming 2^32 - 1 entries, each a breakpoint, is cut rather than read to its end
  EXPECT_EQ(page.eval("D.setBreakpoints(new Proxy([], {get: (t, k) => k === 'length' ? 2 ** 32 - 1"
                      " : {filename: 'b.js', lineno: 1}}))"),
            "true");
}

// Without the debugged mark no line steps are compiled: only debugger statements stop.
TEST(DebugStepping, AnUndebuggedContextStopsOnlyAtDebuggerStatements) {
  debug_page page;
  page.ctx->eval_in_context(tool::chars(functions), "a.js", false, 1);
  EXPECT_EQ(page.eval("var stops = []; D.setBreakpointHandler((f, l) => { stops.push(f + ':' + l); return 1; });"
                      "D.setBreakpoints([{filename: 'a.js', lineno: 2}]); outer(); paused(); stops.join(' ')"),
            "a.js:14");
}

}  // namespace
