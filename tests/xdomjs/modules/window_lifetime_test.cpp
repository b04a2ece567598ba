// Window content, lifetime, focus and message pumping: a dead Window, "load"
// past a veto, each "doEvent" mode, "focusable" in each direction, "xcall", the media
// variables, and the statics "share" (per thread) and "all" (the calling thread's windows, while
// another thread makes and ends its own).
#include <winapi_testing.h>

#include <atomic>
#include <thread>

#include "html/behaviors/ctl.h"
#include "platform/windows/application.h"
#include "xdomjs/modules/window_object.h"
#include "xdomjs/modules/window_script_fixture.h"
#include "xdomjs/runtime/bootstrap_context.h"
#include "xdomjs/runtime/standalone_application.h"

namespace {

// A window-level control that answers "add" with the sum of its arguments.
class adding_window_ctl : public html::ctl {
public:
  // Adds the methods bit to whatever subscriptions the base class already set.
  adding_window_ctl() { subscriptions |= subscription_methods; }
  // True means the name was handled and out holds the answer. False leaves out untouched, and when
  // no other handler knows the name the script gets the "unknown name" TypeError.
  bool call_method_by_name(html::view*, html::element*, tool::chars name, const tool::value* argv, size_t argc,
                           tool::value& out) override {
    if (!(name == tool::chars("add"))) return false;
    int sum = 0;
    for (size_t i = 0; i < argc; ++i) sum += argv[i].get_int();
    out = tool::value::make_int(sum);
    return true;
  }
};

class WindowLifetime : public WindowScriptFixture {};

// Script closes the window, the pump destroys it, and the test then drops its own handle, so the
// members are asked of a Window object whose view is gone.
TEST_F(WindowLifetime, ADeadWindowAnswersIsAliveAndCloseAndThrowsForTheRest) {
  open_page("<html><body><script>var log = [];</script></body></html>");
  eval("var gone = new Window({html: '<p>x</p>', width: 80, height: 60}); 1");
  // Taken before the close, so that the view can still be asked for its window handle afterwards.
  tool::handle<html::view> made = newest_window();
  // The array is evaluated left to right, so isAlive is read while the window still lives; close
  // answers true because there was a window to close.
  EXPECT_EQ(eval("[gone.isAlive, gone.close(7)].join()"), "true,true");
  pump();
  EXPECT_FALSE(IsWindow(made->get_hwnd()));
  // The test's handle must go as well, since a view still referenced could be reached from the
  // script object.
  made = nullptr;
  // Reads, writes and calls are listed separately because getter, setter and method each have to
  // check for the view. The last entry asks the prototype itself, which never had one.
  const char* members[] = {"gone.load('x')",       "gone.document",         "gone.parent",
                           "gone.parameters",      "gone.mediaVar('a')",    "gone.mediaVars()",
                           "gone.xcall('a')",      "gone.doEvent('noWait')", "gone.focus",
                           "gone.focus = null",    "gone.focusable('next')", "gone.eventsRoot",
                           "gone.eventsRoot = null", "gone.modal({})",      "Window.prototype.document"};
  EXPECT_EQ(eval("[gone.isAlive, gone.close(), Window.prototype.close(), Window.prototype.isAlive].join()"),
            "false,false,false,false");
  for (const char* member : members) EXPECT_EQ(eval(member), "TypeError: Window was deleted") << member;
}

TEST_F(WindowLifetime, LoadReplacesTheDocumentDespiteAVetoAndMakesANewWindowObject) {
  open_page("<html><body><p id=first>first</p><script>var log = [];"
            "document.on('closerequest', e => { e.preventDefault(); return true; });</script></body></html>");
  std::string next = write_page("next.htm", "<html><body><p id=next>next</p></body></html>");
  eval("var before = Window.this; globalThis.keep = before; 1");
  w->load_url(tool::chars(next.c_str()));
  EXPECT_NE(w->get_document()->find_by_id(u"first"), nullptr) << "an ordinary load is vetoed";
  // The load replaces this document while its context is still in use below, so both are held
  // here. They are declared before the script values and therefore released after them.
  tool::handle<html::document> old(w->get_document());
  qjs::context* c = qjs::context_of(old.ptr());
  tool::handle<qjs::context> hold(c);
  JSContext* ctx = c->engine_context();
  // A top-level "var" is a property of the global object, which is how the script's "before" is
  // reached from here.
  qjs::hvalue before = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, qjs::hvalue::adopt(JS_GetGlobalObject(ctx)).get(), "before"));
  JSValueConst argv[] = {JS_NewString(ctx, next.c_str())};
  qjs::hvalue load = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, before.get(), "load"));
  // The call is made in the old document's context with the old Window as "this", so the answer
  // comes back to the very script environment that was replaced.
  qjs::hvalue loaded = qjs::hvalue::adopt(JS_Call(ctx, load.get(), before.get(), 1, argv));
  JS_FreeValue(ctx, argv[0]);
  EXPECT_TRUE(JS_IsBool(loaded.get()) && JS_ToBool(ctx, loaded.get()));
  ASSERT_NE(w->get_document(), nullptr);
  EXPECT_NE(w->get_document()->find_by_id(u"next"), nullptr) << "load replaced the document";
  // Asked twice for one view, window_to_js gives the same object, so a different one here comes
  // from the change of document.
  qjs::hvalue now = qjs::hvalue::adopt(qjs::window_to_js(ctx, w.ptr()));
  EXPECT_FALSE(now.same(before)) << "the new document has a new Window object";
  EXPECT_EQ(qjs::view_of_window(before.get()), w.ptr()) << "the old one still knows its window";
}

TEST_F(WindowLifetime, EachDoEventMode) {
  open_page("<html><body><script>var log = [];</script></body></html>");
  int ran = 0;
  auto count = [&] { ++ran; };
  struct pump_case {
    const char* mode;
    // Each posted step is one message to the helper window, and step_proc runs one step per
    // message, so "ran" counts the messages the mode dispatched.
    int posted;
    int ran;
    const char* answer;
  };
  // The waiting modes, "noWait" and an unknown mode dispatch a single message: two posted under
  // 'wait' give ran == 1. With nothing posted 'noWait' returns at once, and 'untilQuit' runs all
  // three.
  const pump_case cases[] = {
      {"'wait'", 2, 1, "true"}, {"undefined", 1, 1, "true"}, {"'noWait'", 2, 1, "true"},
      {"'noWait'", 0, 0, "true"}, {"'untilQuit'", 3, 3, "true"}, {"'other'", 1, 1, "true"},
  };
  for (const pump_case& c : cases) {
    ran = 0;
    for (int i = 0; i < c.posted; ++i) post_step(count);
    EXPECT_EQ(eval((std::string("Window.this.doEvent(") + c.mode + ")").c_str()), c.answer) << c.mode;
    EXPECT_EQ(ran, c.ran) << c.mode;
    // Runs what the mode left behind. Without this the second step of the 'noWait' case would run
    // in the next one, which expects 0.
    pump();
  }
  // doEvent is evaluated before log.join(), so "job" shows up only if the promise callback ran
  // inside doEvent.
  EXPECT_EQ(eval("Promise.resolve().then(() => log.push('job')); [Window.this.doEvent('I/O'), log.join()].join()"), "true,job")
      << "queued jobs run without a window message";
  // Following the mouse: Escape ends it as cancelled, the button's release as completed.
  POINT at = screen(20, 20);
  // Posted before the call so that it runs inside doEvent's own loop; the button is pressed first,
  // so the loop starts with it down.
  post_step([&] { winapi_testing::press_key(VK_ESCAPE); });
  winapi_testing::mouse_button(VK_LBUTTON, true, at);
  EXPECT_EQ(eval("Window.this.doEvent('untilMouseUp')"), "false");
  // Escape left the button down, so it is released and the messages drained before the second
  // round presses it again.
  winapi_testing::mouse_button(VK_LBUTTON, false, at);
  pump();
  winapi_testing::mouse_button(VK_LBUTTON, true, at);
  post_step([&] { winapi_testing::mouse_button(VK_LBUTTON, false, at); });
  EXPECT_EQ(eval("Window.this.doEvent('untilMouseUp')"), "true");
}

// In tree order the elements are a, then b and c inside box.
TEST_F(WindowLifetime, FocusableInEachDirectionWithinTheEventsRoot) {
  open_page("<html><body><span id=a tabindex=0>a</span><div id=box><span id=b tabindex=0>b</span>"
            "<span id=c tabindex=0>c</span></div><script>var log = [];</script></body></html>");
  struct focus_case {
    const char* source;
    const char* found;
  };
  // The rows share one page and depend on their order: focus set to b is where the later 'next'
  // without an element starts, giving c, and box as events root narrows 'first' from a to b until
  // null lifts it.
  const focus_case cases[] = {
      {"name(Window.this.focusable('first'))", "a"},
      {"name(Window.this.focusable('last'))", "c"},
      {"name(Window.this.focusable('next', a))", "b"},
      {"name(Window.this.focusable('prior', c))", "b"},
      {"Window.this.focus = b, name(Window.this.focus)", "b"},
      {"name(Window.this.focusable('next'))", "c"},
      {"Window.this.focusable('sideways')", "TypeError: unknown command"},
      {"Window.this.focusable('next', 12)", "TypeError: Element expected"},
      {"Window.this.focus = 'a'", "TypeError: Element expected"},
      {"Window.this.eventsRoot = box, name(Window.this.eventsRoot)", "box"},
      {"name(Window.this.focusable('first'))", "b"},
      {"Window.this.eventsRoot = null; String(Window.this.eventsRoot)", "null"},
      {"name(Window.this.focusable('first'))", "a"},
  };
  // Later evals see these globals; name() turns an element into its id so that a row can compare
  // text.
  eval("var a = document.getElementById('a'), b = document.getElementById('b'), c = document.getElementById('c'),"
       " box = document.getElementById('box');"
       "function name(e) { return e === a ? 'a' : e === b ? 'b' : e === c ? 'c' : e === box ? 'box' : String(e) } 1");
  for (const focus_case& c : cases) EXPECT_EQ(eval(c.source), c.found) << c.source;
}

TEST_F(WindowLifetime, XcallReachesAWindowLevelHandlerOrNamesWhatNoneKnows) {
  open_page("<html><body><script>var log = [];</script></body></html>");
  // Asked before the control is attached, to show that the answer 42 below comes from it: 1 + 2 +
  // 39.
  EXPECT_EQ(eval("Window.this.xcall('add', 1, 2)"), "TypeError: unknown name 'add'");
  // The temporary handle is gone at the end of this statement, so from here on the window's own
  // reference keeps the control.
  w->add_window_ctl(tool::handle<html::ctl>(new adding_window_ctl).ptr());
  EXPECT_EQ(eval("Window.this.xcall('add', 1, 2, 39)"), "42");
  EXPECT_EQ(eval("Window.this.xcall('frobnicate')"), "TypeError: unknown name 'frobnicate'");
}

TEST_F(WindowLifetime, MediaVariablesChangeWhatAMediaQueryMatches) {
  open_page("<html><head><style>#p { width: 10px } @media kiosk { #p { width: 77px } }</style></head>"
            "<body><p id=p>p</p><script>var log = [];</script></body></html>");
  html::element* p = w->get_document()->find_by_id(u"p");
  EXPECT_EQ(eval("String(Window.this.mediaVar('kiosk'))"), "undefined");
  EXPECT_EQ(p->get_size().width, 10);
  // With a second argument mediaVar sets the variable and answers undefined, as it does when
  // reading one that was never set.
  EXPECT_EQ(eval("String(Window.this.mediaVar('kiosk', 1))"), "undefined");
  // The new width is there only after styles and layout have been brought up to date.
  settle();
  EXPECT_EQ(p->get_size().width, 77);
  EXPECT_EQ(eval("Window.this.mediaVars().kiosk"), "1");
  // mediaVars with an object sets the variables it names; a false value makes "@media kiosk" stop
  // matching, so the width returns to 10.
  EXPECT_EQ(eval("Window.this.mediaVars({kiosk: false}); Window.this.mediaVar('kiosk')"), "false");
  settle();
  EXPECT_EQ(p->get_size().width, 10);
}

TEST_F(WindowLifetime, ShareIsOnePerThreadAndAllTheCallingThreadsWindows) {
  open_page("<html><body><script>var log = [];</script></body></html>");
  eval("Window.share.seen = 'here'; var other = new Window({html: '<p>o</p>', width: 60, height: 40}); 1");
  tool::handle<html::view> other = newest_window();
  // The other window has its own document but runs on the same thread, so it sees the value the
  // page stored.
  EXPECT_EQ(eval_in(other.ptr(), "[Window.share.seen, Window.share === Window.share].join()"), "here,true");
  EXPECT_EQ(eval("[Window.all.length, Window.all.indexOf(Window.this) >= 0, Window.all.indexOf(other) >= 0].join()"),
            "2,true,true");
  std::atomic<bool> done{false};
  std::atomic<int> other_thread = -1;
  // The script throws if it sees this thread's share or any window but its own. Each of its 20
  // windows is closed and pumped away before the next is made, which keeps its count at 1.
  std::thread maker([&] {
    auto loader = [](tool::chars url) {
      static const char* text =
          "if (Window.share.seen !== undefined) throw new Error('shared across threads');"
          "for (let i = 0; i < 20; ++i) { const m = new Window({html: '<p>m</p>', width: 40, height: 30});"
          "  if (Window.all.length !== 1) throw new Error('another thread\\'s window'); m.close(); m.doEvent('untilQuit'); }";
      return tool::bytes(reinterpret_cast<const uint8_t*>(text), strlen(text));
    };
    // A script that threw must not look like success, so only the exact standalone exit code
    // counts as 1.
    other_thread = qjs::run_standalone_script(tool::chars("this://app/maker.js"), loader) == qjs::standalone_exit_code() ? 1 : 0;
    // Set last, after the result is stored, because it ends the reading loop below.
    done = true;
  });
  int reads = 0;
  // The page and "other" make 2; the count must hold however the other thread's windows come and
  // go meanwhile.
  while (!done) {
    EXPECT_EQ(eval("Window.all.length"), "2");
    ++reads;
  }
  maker.join();
  EXPECT_EQ(other_thread, 1) << "the other thread saw its own share and windows";
  // If the thread had finished before the first read, the loop would have checked nothing.
  EXPECT_GT(reads, 0);
}

}  // namespace
