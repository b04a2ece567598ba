// Registering and removing listeners by name, namespace, selector, phase and handler; the
// window-level listeners of an element; and sending events, functions and commands from an
// element.
#include <gtest/gtest.h>

#include "html/view/event_behavior.h"
#include "html/view/event_names.h"
#include "html/view/posted_event.h"
#include "html/view/subscription.h"
#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::expect_evals;
using script_test::scripted_page;

// Drives an element's listener and event members from page script and checks three things: what
// the calls answer, how many listeners remain, and what a log array collected. The fixture loads a
// small list page and declares the script globals the cases share, so state carries over between
// evals within one test. Clicks enter through the view from C++, while other events, functions and
// commands start in script. Checks against the view compare with a count taken beforehand, because
// listeners and queued entries there may predate the test.
const char* listener_markup = "<html><body><ul id=list><li id=one>1</li><li id=two>2</li></ul></body></html>";

class ElementListeners : public testing::Test {
protected:
  // Runs after the page member is built, so the document exists when the script looks its elements
  // up. The globals outlive this eval, which lets later scripts name list, one and f directly.
  void SetUp() override {
    page.eval("var log = []; function note(s) { log.push(s); } var list = document.getElementById('list');"
              "var one = document.getElementById('one'); function f() { note('f'); }"
              "function count() { return list.dispatchEvent(new Event('click', {bubbles: true})); }");
  }
  // The listeners of the list, by their names and phase.
  size_t listeners() { return page.doc->find_by_id(u"list")->listeners().length(); }
  // A click (the behavior click) sent at the element, through the view.
  std::string click_at(const char16_t* id) {
    // The handle holds the event for the whole call, as send_event is given a reference to it.
    tool::handle<html::event_behavior> click = html::make_behavior_event(page.doc->find_by_id(id), u"click");
    page.view->send_event(*click);
    // Reads the log before emptying it, so a step sees the notes of its own click and none from an
    // earlier one. Two notes come back joined by a comma, as in "f,f".
    std::string text = page.eval("String(log)");
    page.eval("log = []");
    return text;
  }
  scripted_page page{listener_markup};
};

TEST_F(ElementListeners, RegistrationAndRemoval) {
  // The rows run in order on one page and each builds on the listeners left by the row before.
  // Registering f for both phases gives 2 listeners, and a click on the item reaches both on the
  // list. A null handler then removes the bubbling one, leaving 1, and null with capture removes
  // the other.
  struct {
    const char* script;
    const char* answer;
    size_t listeners;
    const char* clicked;
  } steps[] = {
      {"list.on('click.menu', 'li', (e, el) => note('menu ' + el.textContent)) === list", "true", 1, "menu 1"},
      {"list.off('.menu') === list", "true", 0, ""},
      {"list.on('^mousedown', f); list.on('click mousedown', f); list.off(f) === list", "true", 0, ""},
      {"list.addEventListener('click', f) === list && list.addEventListener('click', f, true) === list", "true", 2, "f,f"},
      {"list.addEventListener('click', null) === list", "true", 1, "f"},
      {"list.addEventListener('click', null, {capture: true}); 0", "0", 0, ""},
      {"list.addEventListener('click', f); list.addEventListener('click', () => note('g')); "
       "list.removeEventListener('click', 5) === list",
       "true", 0, ""},
      {"list.addEventListener('click', {handleEvent(e) { note('object ' + (this !== list)); }}); 0", "0", 1,
       "object true"},
      {"list.removeEventListener('click'); list.once('click', f) === list", "true", 1, "f"},
      {"0", "0", 0, ""},
      {"list.on('click', 'li', f); 0", "0", 1, "f"},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(page.eval(s.script), s.answer) << s.script;
    // Counted before the click is sent. That is why the row with once expects 1 here, and the row
    // after it, whose script does nothing, expects 0: the click in between used the listener up.
    EXPECT_EQ(listeners(), s.listeners) << s.script;
    EXPECT_EQ(click_at(u"one"), s.clicked) << s.script;
  }
}

TEST_F(ElementListeners, RefusedHandlersAndWrongReceivers) {
  // The receiver decides the message: null or a plain object is no element at all, while new
  // Element() has the right type but no element behind it. An empty event name is accepted, and
  // leading spaces before a name are ignored.
  expect_evals(page, {
      {"try { list.on('click', 5) } catch (e) { e.constructor.name + ': ' + e.message }",
       "TypeError: 5 is not an event handler"},
      {"try { list.once('click', 'li', {}) } catch (e) { e.message }", "[object Object] is not an event handler"},
      {"try { list.addEventListener('click keyup', 'x') } catch (e) { e.message }",
       "x is not an event handler for click keyup"},
      {"try { Element.prototype.on.call(null, 'click', f) } catch (e) { e.message }", "Element expected"},
      {"try { Element.prototype.on.call({}, 'click', f) } catch (e) { e.message }", "Element expected"},
      {"try { Element.prototype.on.call(new Element(), 'click', f) } catch (e) { e.message }", "Element was deleted"},
      {"list.on('', f) === list && list.on('  click', f) === list", "true"},
  });
}

// Listeners of the whole view, owned by the element: removed by handler, by name or all, and
// when the element goes.
TEST_F(ElementListeners, GlobalListeners) {
  size_t before = page.view->listeners().length();
  expect_evals(page, {
      {"list.onGlobalEvent('ping pong', f) === list", "true"},
      {"one.onGlobalEvent('ping', () => 0); 0", "0"},
  });
  // Two names for the list and one for the item make three listeners, even though the list gave a
  // single function.
  EXPECT_EQ(page.view->listeners().length(), before + 3);
  page.eval("list.offGlobalEvent('pong')");
  EXPECT_EQ(page.view->listeners().length(), before + 2);
  // With pong already gone, f is left on ping alone, so removal by handler takes one listener and
  // leaves the item's.
  page.eval("list.offGlobalEvent(f)");
  EXPECT_EQ(page.view->listeners().length(), before + 1);
  page.eval("one.offGlobalEvent(null)");
  EXPECT_EQ(page.view->listeners().length(), before);
  expect_evals(page, {
      {"try { Element.create('i').onGlobalEvent('ping', 5) } catch (e) { e.message }", "5 is not an event handler"},
  });
}

// Nested dispatches are bounded at 32: the 33rd still runs, the next throws, and the view's
// counter is back where it was however the dispatches end.
TEST_F(ElementListeners, DispatchEventNesting) {
  // The catch sits inside the handler, so the refusal is caught at the deepest level and the outer
  // levels unwind normally, each lowering depth again. Keeping the first error fixes the level at
  // which it arose.
  page.eval("var depth = 0, error = '';"
            "one.on('ping', e => { ++depth; try { one.dispatchEvent(new Event('ping')) } catch (x) {"
            "  if (!error) error = x.constructor.name + ' ' + x.message + ' at ' + depth } --depth; });");
  expect_evals(page, {
      {"one.dispatchEvent(new Event('ping')); error", "RangeError cyclic event at 33"},
      {"depth", "0"},
      {"try { one.dispatchEvent({}) } catch (e) { e.message }", "Event was deleted"},
      {"one.dispatchEvent()", "false"},
      {"one.postEvent(new Event('mousedown'))", "false"},
  });
  EXPECT_EQ(page.view->dispatch_depth, 0);
}

// "post" queues a function once per function body unless asked otherwise; events go as posted
// events; anything else is refused.
TEST_F(ElementListeners, PostedFunctionsAndEvents) {
  page.eval("var ran = 0; function tick() { ran++; }");
  size_t queued = page.view->posted_events.length();
  expect_evals(page, {
      {"const make = () => () => ran += 10; one.post(tick) && one.post(tick) && one.post(make()) && one.post(make())",
       "true"},
      {"one.post(tick, false); one.post(tick, false); 0", "0"},
      {"one.post(tick, undefined); 0", "0"},
      {"try { one.post(5) } catch (e) { e.message }", "Event was deleted"},
      {"one.on('pinged', e => note('pinged ' + (e.source === one))); one.post(new Event('pinged'))", "false"},
  });
  // Five entries: one for tick, one for the two closures that share a body, two for tick posted
  // with false, and one for the event. Passing undefined behaves like the default and merges with
  // the tick already waiting.
  EXPECT_EQ(page.view->posted_events.length(), queued + 5);
  page.view->on_idle();
  // The functions add 1 + 10 + 1 + 1 = 13.
  EXPECT_EQ(page.eval("ran + ' ' + log"), "13 pinged true");
}

TEST_F(ElementListeners, ClicksAndCommands) {
  // The item's commands are answered by listeners on its parent list, registered under the command
  // name with check: or exec: in front. A command nobody handles gives undefined.
  expect_evals(page, {
      {"one.on('click', e => note('click ' + e.reason)); one.click()", "false"},
      {"String(log)", "click 255"},
      {"one.on('click', e => true); one.click()", "true"},
      {"one.queryCommand('edit:none')", "undefined"},
      {"list.on('check:edit:go', e => { e.data = 1; return true }); one.queryCommand('edit:go', 5)", "5"},
      {"list.on('exec:edit:go', e => true); one.execCommand('edit:go') + ' ' + one.execCommand('')", "true undefined"},
  });
}

}  // namespace
