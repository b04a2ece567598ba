// The Console class: messages and their severities, print and out texts, assertions and their
// messages, and reportException with and without a handler.
#include "xdomjs/modules/console.h"

#include <gtest/gtest.h>

#include <string>

#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::scripted_page;

// The constructor registers the class and sets a console object as the page's global. Scripts call
// it, and the lines they cause collect in the view's sink, which the tests read through lines().
class ConsoleClass : public ::testing::Test {
protected:
  ConsoleClass() {
    qjs::register_console(page.js());
    JSValue global = JS_GetGlobalObject(page.js());
    JS_SetPropertyStr(page.js(), global, "console", qjs::new_console_object(page.js()));
    JS_FreeValue(page.js(), global);
  }
  // The lines delivered, "source/severity:text" joined by "|".
  std::string lines() {
    std::string out;
    for (const auto& l : page.view->sink->lines)
      out += (out.empty() ? "" : "|") + std::to_string(l.source) + "/" + std::to_string(l.severity) + ":" + l.text;
    // Cleared on each call, so every comparison covers only what was printed since the last one.
    page.view->sink->lines.clear();
    return out;
  }
  scripted_page page{"<html><body></body></html>"};
};

TEST_F(ConsoleClass, MessagesPrintAndOut) {
  // print joins with commas but puts none before the first text that is not empty: '' and 'b' give
  // "b", while 'a' and '' give "a,". out uses its first item as a format only if more items
  // follow, so ['%d'] alone prints as it stands. The last row prints nothing because the call
  // throws; its error is checked after the loop.
  struct row {
    const char* call;
    const char* expected;
  } rows[] = {
      {"console.log()", "3/0:\n"},
      {"console.log('%d items', 3)", "3/0:3 items\n"},
      {"console.info(1, 'x')", "3/0:1 x\n"},
      {"console.warn('careful')", "3/1:careful\n"},
      {"console.error('%d')", "3/2:<NaN>\n"},
      {"console.log('50%')", "3/0:50\n"},
      {"console.print()", "3/0:\n"},
      {"console.print('a', 'b')", "3/0:a,b\n"},
      {"console.print('', 'b')", "3/0:b\n"},
      {"console.print('a', '')", "3/0:a,\n"},
      {"console.out(5, 1, ['%d+%d', 1, 2])", "5/1:1+2\n"},
      {"console.out(5, 1, ['%d'])", "5/1:%d\n"},
      {"console.out(0, 0, ['a', {}])", "0/0:a [object Object]\n"},
      {"console.out(0, 0)", ""},
  };
  for (const row& r : rows) {
    page.eval(r.call);
    EXPECT_EQ(lines(), r.expected) << r.call;
  }
  EXPECT_EQ(page.eval("console.out(0, 0)"), "TypeError: Array expected");
  EXPECT_EQ(page.eval("console.out(Symbol(), 0, [])"), "TypeError: int expected");
  // The array is empty but claims 4294967295 items, and it is refused by that length.
  EXPECT_EQ(page.eval("console.out(0, 0, new Array(4294967295))"), "RangeError: too many items");
  EXPECT_EQ(page.eval("console.log === console.info"), "false");
  // The class can be reached through the object's constructor although no global carries its name.
  EXPECT_EQ(page.eval("new console.constructor() instanceof console.constructor"), "true");
  EXPECT_EQ(page.eval("typeof Console"), "undefined");
}

TEST_F(ConsoleClass, AssertionsAndTheirMessages) {
  // A failed assertion throws only if it has a message; without one it passes silently. The
  // message is cut to 255 characters: the 18 of "Assertion failed: " and 300 letters would make
  // 318.
  struct row {
    const char* call;
    const char* expected;
  } rows[] = {
      {"console.assert(true, 'fine')", "undefined"},
      {"console.assert(false)", "undefined"},
      {"console.assert(0, 'got %d', 7)", "Assertion failed: got 7"},
      {"console.assert(0, 1, 2)", "Assertion failed: 1, 2"},
      {"console.assert(0, {})", "Assertion failed: { }"},
      {"console.assert(0, {a: 1, b: 'x'})", "Assertion failed: {a: 1, b: x }"},
      {"try { console.assert(0, 'x'.repeat(300)) } catch (e) { e.message.length }", "255"},
  };
  for (const row& r : rows) EXPECT_EQ(page.eval(r.call), r.expected) << r.call;
  // Assertions speak through their exception alone and print no line.
  EXPECT_TRUE(page.view->sink->lines.empty());
}

TEST_F(ConsoleClass, ReportExceptionLogsThroughItsHandlerOrAnswersTheText) {
  // An empty answer means the error was logged. The line holds the error's own text, then its
  // stack.
  EXPECT_EQ(page.eval("console.reportException({toString() { return 'E: w'; }, stack: 'at f'})"), "");
  EXPECT_EQ(lines(), "3/2:E: w\nat f\n");
  // The second argument marks a rejected promise, which adds the prefix and lowers the severity
  // from 2 to 1.
  EXPECT_EQ(page.eval("console.reportException('r', true)"), "");
  EXPECT_EQ(lines(), "3/1:Unhandled promise rejection: r\n");
  // Called on an object without a handler, it has nowhere to log and returns the text. An error
  // thrown by a handler takes the place of the answer, as the next call shows.
  EXPECT_EQ(page.eval("console.reportException.call({}, 'quiet')"), "quiet");
  EXPECT_EQ(page.eval("console.reportException.call({error() { throw new Error('in handler'); }}, 'x')"),
            "Error: in handler");
  EXPECT_EQ(lines(), "");
}

}  // namespace
