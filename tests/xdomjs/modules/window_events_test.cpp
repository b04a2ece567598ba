// Window-level events: listeners with namespaces and "handleEvent" objects, dispatches nested
// to the bound, "post" of functions with and without avoidDuplicates, and "send" through the
// registry, across windows of two threads.
#include <winapi_testing.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "html/view/view_registry.h"
#include "xdomjs/modules/window_script_fixture.h"
#include "xdomjs/runtime/standalone_application.h"

namespace {

// Tests share the page's global "log": listeners push to it, and reading it through take_log or
// splice(0) empties it, so each check sees just what happened since the last one.
class WindowEvents : public WindowScriptFixture {
protected:
  void open() { open_page("<html><body><script>var log = [];</script></body></html>"); }
};

TEST_F(WindowEvents, ListenersNamespacesAndDispatch) {
  open();
  // The rows run in order on one window and build on each other. The listener added as 'ping.app'
  // hears a plain 'ping', and off('.app') removes it by the namespace alone. "dispatchEvent"
  // answers false when a listener calls preventDefault or returns true. 'mousedown' also gives
  // false, but there the empty log shows that the listener was not run: that name is refused for
  // script events.
  expect_cases({
      {"Window.this.on('ping.app', e => { log.push('on ' + e.type) }) === Window.this", "true"},
      {"Window.this.dispatchEvent(new Event('ping'))", "true"},
      {"String(log.splice(0))", "on ping"},
      {"Window.this.off('.app'); Window.this.dispatchEvent(new Event('ping')); String(log.splice(0))", ""},
      {"var h = {handleEvent(e) { log.push('object') }}; Window.this.addEventListener('ping', h) === Window.this", "true"},
      {"Window.this.dispatchEvent(new Event('ping')); String(log.splice(0))", "object"},
      {"Window.this.off(h); Window.this.dispatchEvent(new Event('ping')); String(log.splice(0))", ""},
      {"Window.this.addEventListener('ping', 5)", "TypeError: 5 is not an event handler"},
      {"Window.this.on('ping', {})", "TypeError: [object Object] is not a function"},
      {"Window.this.addEventListener('once', () => log.push('once'), {once: true});"
       " Window.this.dispatchEvent(new Event('once')); Window.this.dispatchEvent(new Event('once')); String(log.splice(0))",
       "once"},
      {"Window.this.on('stop', e => e.preventDefault()); Window.this.dispatchEvent(new Event('stop'))", "false"},
      {"Window.this.on('take', e => true); Window.this.dispatchEvent(new Event('take'))", "false"},
      {"Window.this.dispatchEvent(new Event('nobody'))", "true"},
      {"Window.this.on('mousedown', () => log.push('mouse')); Window.this.dispatchEvent(new Event('mousedown'))", "false"},
      {"Window.this.postEvent(new Event('mousedown'))", "false"},
      {"String(log.splice(0))", ""},
      {"Window.this.dispatchEvent(3)", "TypeError: Event was deleted"},
      {"Window.send({})", "TypeError: Event was deleted"},
      {"Window.this.postEvent(new Event('ping.app')) && Window.this.dispatchEvent(new Event('later'), true)", "true"},
  });
  // The 'later' event was queued by the last row above, before this listener existed. It is still
  // heard, because listeners are looked up when the event is delivered and not when it is posted.
  eval("Window.this.on('later', () => log.push('later'))");
  settle();
  EXPECT_EQ(take_log(), "later");
}

TEST_F(WindowEvents, NestedDispatchesStopAtTheBound) {
  open();
  // Each run of the listener adds one to "depth" and dispatches the same event again. The 33rd run
  // makes the dispatch that throws, and catches it itself, so the outer runs unwind normally;
  // "error" keeps just the first failure.
  EXPECT_EQ(eval("var depth = 0, error = '';"
                 "Window.this.on('deep', e => { ++depth; try { Window.this.dispatchEvent(new Event('deep')) }"
                 " catch (x) { if (!error) error = String(x) + ' at ' + depth } });"
                 "Window.this.dispatchEvent(new Event('deep')); [depth, error].join()"),
            "33,RangeError: cyclic event at 33");
  // A count left over from the first round would stop this one before 33.
  EXPECT_EQ(eval("depth = 0; error = ''; Window.this.dispatchEvent(new Event('deep')); depth"), "33")
      << "the counter came back down";
}

TEST_F(WindowEvents, PostedFunctionsAndBroadcasts) {
  open();
  // With the second argument true, a function already waiting is not queued again, so two posts of
  // "f" give one call. The loop makes two separate function objects from the same source text, and
  // both run. Without the flag, "f" is queued twice more although it is already waiting.
  eval("var f = () => log.push('f'); Window.post(f, true); Window.post(f, true);"
       "for (const n of [1, 2]) Window.post(() => log.push('g' + n), true);"
       "Window.post(f); Window.post(f)");
  settle();
  EXPECT_EQ(take_log(), "f,g1,g2,f,f") << "only the very same function waits once";
  eval("Window.this.on('hello', e => log.push('hello'))");
  EXPECT_EQ(eval("Window.post(new Event('hello'))"), "true");
  settle();
  EXPECT_EQ(take_log(), "hello");
  EXPECT_EQ(eval("Window.post(new Event('mousedown'))"), "false");
}

// The page's window does not handle it; a window of another thread does and answers; a later
// window of this thread never sees it.
TEST_F(WindowEvents, SendStopsAtTheWindowThatHandlesItOnAnyThread) {
  open();
  // The other thread's wake-ups are timers: on the manual clock they would wait for this one.
  winapi_testing::use_manual_clock(false);
  // The listener returns the result of push, which is 1. That does not count as handling the
  // event, so "send" answers false and would go on to other windows.
  EXPECT_EQ(eval("Window.this.on('ask', () => log.push('first')); Window.send(new Event('ask'))"), "false");
  EXPECT_EQ(take_log(), "first");
  // Counted before the thread starts, so that a larger number can mean only that its window has
  // been registered.
  size_t before = html::registered_views().length();
  std::atomic<bool> done{false};
  std::thread other([&] {
    // Whatever address is asked for, the loader returns this one script. Its loop keeps the thread
    // serving events until 'bye' removes both listeners and closes the window; then isAlive turns
    // false, the script ends and "done" is set.
    auto loader = [](tool::chars) {
      static const char* text =
          "const w = new Window({html: '<p>other</p>', width: 60, height: 40});"
          "w.on('ask', () => true).on('bye', () => { w.off('ask').off('bye').close() });"
          "while (w.isAlive) w.doEvent('wait');";
      return tool::bytes(reinterpret_cast<const uint8_t*>(text), strlen(text));
    };
    qjs::run_standalone_script(tool::chars("this://app/other.js"), loader);
    done = true;
  });
  // Waits up to 2000 steps of 5 ms, about ten seconds, for the other thread's window to appear.
  for (int i = 0; i < 2000 && html::registered_views().length() == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_GT(html::registered_views().length(), before) << "the other thread's window";
  // Created after the other thread's window, so it comes later in the registry. Its listener
  // leaves a mark in Window.share, which would betray a "send" that went on past the window that
  // answered true.
  eval("var later = new Window({html: \"<html><body><script>Window.this.on('ask', () => { Window.share.late = 1 })"
       "</script></body></html>\", width: 60, height: 40}); 1");
  EXPECT_EQ(eval("Window.send(new Event('ask'), 'ignored')"), "true");
  EXPECT_EQ(take_log(), "first");
  EXPECT_EQ(eval("String(Window.share.late)"), "undefined");
  eval("Window.send(new Event('bye'))");
  // This thread keeps handling its own messages while it waits for the other to finish, and the
  // bound keeps the wait from lasting forever.
  for (int i = 0; i < 2000 && !done; ++i) {
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(done);
  other.join();
  // Undoes the switch to the real clock made at the start of the test.
  winapi_testing::use_manual_clock(true);
}

}  // namespace
