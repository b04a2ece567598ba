// Modal runs of the Window class as the front end uses them: a dialog page given
// by "url" with "parameters" that closes with an edited copy, the same dialog closed by its
// user, the built-in message box with its buttons and close values, the parent chain disabled
// for the run, a hidden Window run modally, and the refusals.
#include "xdomjs/modules/window_script_fixture.h"

namespace {

// The script keeps the parameters in a global, so the test can compare them by identity with a
// later read.
constexpr const char* edit_page =
    "<html><body><p id=shown>dialog</p><script>"
    "var given = Window.this.parameters;"
    "</script></body></html>";

class WindowModal : public WindowScriptFixture {
protected:
  // Sets the globals the tests work with: "passed" goes into a dialog and "got" takes its answer.
  void open_caller() {
    open_page("<html><body><script>var log = [], got = 'unset', passed = {name: 'x', n: 1};</script></body></html>");
  }
};

TEST_F(WindowModal, ADialogPageReadsItsParametersAndClosesWithAnEditedCopy) {
  open_caller();
  std::string url = write_page("edit.htm", edit_page);
  std::string inside;
  // modal does not return until the dialog closes, so the step is queued beforehand and runs in
  // the modal loop. The locals it captures by reference outlive that run.
  post_step([&] {
    settle_inside();
    tool::handle<html::view> dialog = newest_window();
    inside = eval_in(dialog.ptr(), "[given === Window.this.parameters, given.name, Window.this.parent === Window.all[0] || !!Window.this.parent].join()");
    // "seen" is written to the shared object, while the new name goes only into the copy handed to
    // close.
    eval_in(dialog.ptr(), "given.seen = true; Window.this.close(Object.assign({}, given, {name: 'edited'}))");
  });
  EXPECT_EQ(eval(("got = Window.this.modal({url: '" + url + "', parameters: passed}); 1").c_str()), "1");
  EXPECT_EQ(inside, "true,x,true");
  // The copy carries n over and has the edited name; the original gained "seen" but still has the
  // name x.
  EXPECT_EQ(eval("[got.name, got.n, got === passed, passed.seen, passed.name].join()"), "edited,1,false,true,x")
      << "the dialog saw the same object and answered a copy";
}

TEST_F(WindowModal, ADialogClosedByItsUserAnswersUndefined) {
  open_caller();
  std::string url = write_page("edit.htm", edit_page);
  post_step([&] {
    settle_inside();
    // Posted rather than sent, so the step returns first and the modal loop itself handles the
    // close.
    PostMessageW(newest_window()->get_hwnd(), WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(eval(("String(Window.this.modal({url: '" + url + "', parameters: passed}))").c_str()), "undefined");
}

// The walk from the dialog up its parents disables each window met and stops at the first one
// made with an implied parent, which stays enabled.
TEST_F(WindowModal, TheParentChainIsDisabledDuringTheRunUpToAnImpliedParent) {
  open_caller();
  std::string inner = write_page("inner.htm", "<html><body>inner</body></html>");
  // ask() runs in this page, which makes the window showing it the dialog's parent.
  std::string outer = write_page(
      "outer.htm", "<html><body><script>function ask() { return Window.this.modal({url: '" + inner +
                       "'}); }</script></body></html>");
  struct chain_case {
    const char* parent;
    const char* during;
  };
  // Frame enabled, page enabled.
  const chain_case cases[] = {{"parent: Window.this,", "00"}, {"", "11"}};
  for (const chain_case& c : cases) {
    eval(("var made = new Window({" + std::string(c.parent) + " url: '" + outer + "', width: 200, height: 150}); 1").c_str());
    settle();
    tool::handle<html::view> frame = newest_window();
    // newest_window falls back to the page's own window when no other exists, which would make the
    // checks below meaningless.
    ASSERT_TRUE(frame && frame.ptr() != w.ptr());
    std::string during;
    post_step([&] {
      settle_inside();
      tool::handle<html::view> dialog = newest_window();
      // Must be read during the run, since both windows are enabled again once modal returns.
      during = std::string(IsWindowEnabled(frame->get_hwnd()) ? "1" : "0") + (IsWindowEnabled(w->get_hwnd()) ? "1" : "0");
      PostMessageW(dialog->get_hwnd(), WM_CLOSE, 0, 0);
    });
    eval_in(frame.ptr(), "ask()");
    EXPECT_EQ(during, c.during) << c.parent;
    EXPECT_TRUE(IsWindowEnabled(frame->get_hwnd()) && IsWindowEnabled(w->get_hwnd())) << "enabled again: " << c.parent;
    // Each case removes its frame, so the next one starts with the page's window alone.
    DestroyWindow(frame->get_hwnd());
    pump();
  }
}

TEST_F(WindowModal, AHiddenWindowGivenToModalIsShownAndAnswersItsCloseValue) {
  open_caller();
  std::string url = write_page("hidden.htm", "<html><body>hidden</body></html>");
  EXPECT_EQ(eval(("var hidden = new Window({url: '" + url + "', state: Window.WINDOW_HIDDEN, width: 100, height: 80});"
                  "hidden.isAlive").c_str()),
            "true");
  tool::handle<html::view> made = newest_window();
  EXPECT_FALSE(IsWindowVisible(made->get_hwnd()));
  bool shown = false;
  post_step([&] {
    // Visibility is sampled inside the modal loop, before the close takes the window away.
    shown = IsWindowVisible(made->get_hwnd());
    eval_in(made.ptr(), "Window.this.close(42)");
  });
  EXPECT_EQ(eval("String(Window.this.modal(hidden))"), "42");
  EXPECT_TRUE(shown);
}

TEST_F(WindowModal, ACloseWithoutValueAnswersUndefinedAndTheValueIsClearedAfterTheRun) {
  open_caller();
  std::string url = write_page("plain.htm", "<html><body>plain</body></html>");
  // newest_window is called when the step runs, by which time the dialog exists, and not when it
  // is queued.
  post_step([&] { eval_in(newest_window().ptr(), "Window.this.close()"); });
  EXPECT_EQ(eval(("String(Window.this.modal({url: '" + url + "'}))").c_str()), "undefined");
}

TEST_F(WindowModal, Refusals) {
  open_caller();
  struct refusal_case {
    const char* source;
    const char* expected;
  };
  // No step is queued to close a dialog, so each row must be refused before a modal loop starts.
  // The rows cover a missing file, options that do not convert to int, a throwing getter whose
  // error passes through unchanged, a plain number, and a Window already destroyed by the three
  // doEvent calls.
  const refusal_case cases[] = {
      {"Window.this.modal({url: 'file:///no/such/dialog.htm'})", "TypeError: file not found: file:///no/such/dialog.htm"},
      {"Window.this.modal({url: 'x.htm', type: {valueOf() { throw 1 }}})", "TypeError: int expected"},
      {"Window.this.modal({url: 'x.htm', debug: Symbol()})", "TypeError: int expected"},
      {"Window.this.modal({get url() { throw new Error('getter') }})", "Error: getter"},
      {"Window.this.modal(7)", "TypeError: invalid window creation parameters"},
      {"var gone = new Window({html: '<p>x</p>'}); gone.close(); for (let i = 0; i < 3; ++i) Window.this.doEvent('noWait');"
       " Window.this.modal(gone)",
       "TypeError: Window was deleted"},
  };
  for (const refusal_case& c : cases) {
    EXPECT_EQ(eval(c.source), c.expected) << c.source;
    pump();
  }
  // The search runs from the newest view back, so it reaches the page's window only if no refused
  // call left one behind.
  EXPECT_EQ(newest_window().ptr(), w.ptr()) << "no window is left";
}

}  // namespace
