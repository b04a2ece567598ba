// The global scope of a document context: the window globals, evalModule, the registered
// classes, and the runtime's globals copied at construction.
#include "xdomjs/runtime/context_globals.h"

#include <gtest/gtest.h>

#include "xdomjs/script_view_fixture.h"
#include "xdomjs/runtime/runtime.h"

namespace {

using script_test::scripted_page;

// The runtime global has to be set before the page is made, because a context copies the runtime's
// globals when it is constructed. Clearing them right afterwards keeps the value out of pages made
// later, and velkoCopied still reading 42 shows that the page holds its own copy.
TEST(ContextGlobals, TheDocumentScope) {
  qjs::runtime::current().set_global("velkoCopied", tool::value::make_int(42));
  scripted_page page("<html><body><p id=a>x</p></body></html>");
  qjs::runtime::current().globals.clear();
  struct {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"window === globalThis && self === globalThis", "true"},
      {"[test(), test(true)].join()", "false,false"},
      {"devicePixelRatio", "1"},
      {"document === document && document.getElementById('a') !== null", "true"},
      {"[typeof console, typeof data, location, typeof application].join()", "object,object,http://app/page.htm,undefined"},
      {"velkoCopied", "42"},
      {"typeof Document == 'function' && typeof NativeFunctor", "function"},
      {"scrollTo(10, 20)", "true"},
      {"try { scrollTo(Symbol()) } catch (e) { e.message }", "number expected"},
      {"evalModule('export const a = 6 * 7; export default \"d\"').a", "42"},
      {"let ns = evalModule('export let b = 1;', 'http://app/m.js'); Object.keys(ns).join()", "b"},
      {"try { evalModule('export const = 1') } catch (e) { e.name }", "SyntaxError"},
      {"1n ** 2n == 1n && typeof BigFloat", "function"},
  };
  // Results are compared as text, so 6 * 7 exported from a module is expected as "42". Cases that
  // should fail catch the error in script and return only its message or name.
  for (const auto& c : cases) EXPECT_EQ(page.eval(c.expression), c.expected) << c.expression;
}

// The document's listeners through the globals, in the table's places, and a dispatch to an
// element that the document hears as the event bubbles up.
TEST(ContextGlobals, ListenerFunctionsOfTheDocument) {
  // The cases below share this page and its log, a and heard, so their order is part of the test.
  // The first dispatch needs the listener added just before it, and the log is emptied after the
  // removal so that a length of 0 proves the listener is gone.
  scripted_page page("<html><body><p id=a>x</p></body></html>");
  page.eval("var log = [], a = document.getElementById('a'), heard = e => { log.push(e.type); };");
  struct {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"let names = Object.getOwnPropertyNames(globalThis), at = names.indexOf('scrollTo');"
       "names.slice(at, at + 7).join()",
       "scrollTo,getComputedStyle,printf,scanf,addEventListener,removeEventListener,dispatchEvent"},
      {"[addEventListener.length, removeEventListener.length, dispatchEvent.length].join()", "3,3,3"},
      {"addEventListener('ping', heard) === document", "true"},
      {"dispatchEvent(a, new Event('ping', {bubbles: true})); log.join()", "ping"},
      {"removeEventListener('ping', heard) === document", "true"},
      {"log = []; dispatchEvent(a, new Event('ping', {bubbles: true})); log.length", "0"},
      {"addEventListener('ping', heard, {once: true}); dispatchEvent(null, new Event('ping'))", "false"},
      {"try { dispatchEvent(5, new Event('ping')) } catch (e) { e.message }", "Element expected"},
      {"try { dispatchEvent(a) } catch (e) { e.message }", "Event was deleted"},
      {"dispatchEvent(a, new Event('ping', {bubbles: true}), true)", "false"},
  };
  // The name order is read from the global object itself: seven names starting at scrollTo must
  // follow one another exactly, so a global added between them fails the first case.
  for (const auto& c : cases) EXPECT_EQ(page.eval(c.expression), c.expected) << c.expression;
}

}  // namespace
