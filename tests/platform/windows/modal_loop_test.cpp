// Modal dialogs and drag loops on the null display: which owners a dialog disables and in what
// order they come back, nesting, WM_QUIT through every loop, the drag modes, and windows that
// die inside a loop.
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Runs modal and drag loops nested on one thread, driven from inside by queued steps. A test posts
// a step and then enters a loop, which blocks until that step, a close or a quit ends it; a step
// may enter a further loop of its own. The message story wraps the window procedures to record in
// which order owners and dialogs are enabled, activated and destroyed. Drag tests feed simulated
// mouse and key input instead and compare the result, the completed flag and what is left in the
// queue.
constexpr const char* dialog_page = "data:text/html,<html><body>dialog</body></html>";

// The windows' messages of interest, as "A:ENABLE0", "B:DESTROY", "C:ACTIVATE".
struct message_story {
  // Each watched window with its letter and the procedure it had before, to which messages are
  // passed on.
  std::map<HWND, std::pair<char, WNDPROC>> windows;
  std::string text;

  void watch(HWND hwnd, char name) {
    auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    // The entry has to exist before the procedure is replaced, because recording_proc looks up the
    // window for every message.
    windows[hwnd] = {name, proc};
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recording_proc));
  }
  void add(HWND hwnd, const char* what) {
    text += (text.empty() ? "" : " ") + std::string(1, windows[hwnd].first) + ":" + what;
  }
  // A window procedure is a plain function, so it reaches the story of the running test through
  // this pointer. It must be set as long as a watched window can receive messages.
  static message_story* current;
  // Notes a message before passing it on, so a message sent from within the original procedure
  // appears after the one that caused it. Deactivations are left out of the story.
  static LRESULT CALLBACK recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    message_story& s = *current;
    if (message == WM_ENABLE) s.add(hwnd, wparam ? "ENABLE1" : "ENABLE0");
    if (message == WM_DESTROY) s.add(hwnd, "DESTROY");
    if (message == WM_ACTIVATE && LOWORD(wparam) != WA_INACTIVE) s.add(hwnd, "ACTIVATE");
    return CallWindowProcW(s.windows[hwnd].second, hwnd, message, wparam, lparam);
  }
};
message_story* message_story::current = nullptr;

// Work run inside the loops: each posted WM_USER to the helper window runs the next step.
std::deque<std::function<void()>> steps;
LRESULT CALLBACK step_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_USER) return DefWindowProcW(hwnd, message, wparam, lparam);
  if (steps.empty()) return 0;
  // The step is taken out of the queue before it runs, since it may post more steps or enter a
  // loop that comes back here while it is still running.
  auto step = std::move(steps.front());
  steps.pop_front();
  step();
  return 0;
}

class ModalLoop : public WindowFixture {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    message_story::current = &story;
    helper = make_plain_window(u"velko-modal-steps", step_proc, 0);
    windows.push_back(helper);
  }
  // Steps left over refer to locals of the finished test and are dropped first. The story pointer
  // is cleared last, because a watched window that goes away during the base TearDown would still
  // read it.
  void TearDown() override {
    steps.clear();
    WindowFixture::TearDown();
    message_story::current = nullptr;
  }
  // Runs the step from the queue once a loop is pumping.
  void post_step(std::function<void()> step) {
    // Queued before the message is posted. Messages carry no step of their own: each one runs
    // whatever is at the front.
    steps.push_back(std::move(step));
    PostMessageW(helper, WM_USER, 0, 0);
  }
  // A hidden dialog with a document, owned by the parent's window.
  tool::handle<d2d::dialog_window> make_dialog(html::view* parent, bool implicit_parent = false) {
    html::window_params params = frame_window_params({100, 100, 300, 250}, false);
    params.kind = 6;
    params.url = dialog_page;
    params.parent = parent;
    params.implicit_parent = implicit_parent ? 1 : 0;
    tool::handle<d2d::dialog_window> d(new d2d::dialog_window(params));
    EXPECT_TRUE(d->create_window());
    if (d->get_hwnd()) windows.push_back(d->get_hwnd());
    return d;
  }
  // Unlike the dialogs, which run_modal shows, the main window is visible from the start.
  tool::handle<d2d::frame_window> make_main() {
    auto w = make_frame();
    w->load_url(dialog_page);
    ShowWindow(w->get_hwnd(), SW_SHOW);
    return w;
  }
  message_story story;
  HWND helper = nullptr;
};

// Each step starts the next loop from within the previous one, so D's loop runs inside C's and C's
// inside B's. They must end in reverse order.
TEST_F(ModalLoop, NestedThreeDeepDisableAndRestoreTheirOwnersInOrder) {
  auto a = make_main();
  auto b = make_dialog(a.ptr());
  auto c = make_dialog(b.ptr());
  auto d = make_dialog(c.ptr());
  story.watch(a->get_hwnd(), 'A');
  story.watch(b->get_hwnd(), 'B');
  story.watch(c->get_hwnd(), 'C');
  story.watch(d->get_hwnd(), 'D');
  std::string inside;
  post_step([&] {
    post_step([&] {
      post_step([&] {
        for (HWND h : {a->get_hwnd(), b->get_hwnd(), c->get_hwnd()}) inside += IsWindowEnabled(h) ? "1" : "0";
        d->set_close_value(tool::value::make_int(42));
        // The close is posted rather than sent, so D goes away from its own loop after this step
        // has returned.
        PostMessageW(d->get_hwnd(), WM_CLOSE, 0, 0);
      });
      EXPECT_TRUE(d->run_modal()) << "a result was left";
      PostMessageW(c->get_hwnd(), WM_CLOSE, 0, 0);
    });
    c->set_close_value(tool::value());
    EXPECT_FALSE(c->run_modal()) << "an undefined close value is no result";
    PostMessageW(b->get_hwnd(), WM_CLOSE, 0, 0);
  });
  EXPECT_FALSE(b->run_modal());
  EXPECT_EQ(inside, "000");
  // On the way in a dialog is activated before its owner is disabled. On the way out the owner is
  // enabled before the dialog is destroyed: while the owner is disabled, Windows can't activate it
  // and could bring another window forward.
  EXPECT_EQ(story.text,
            "B:ACTIVATE A:ENABLE0 C:ACTIVATE B:ENABLE0 D:ACTIVATE C:ENABLE0 "
            "C:ENABLE1 C:ACTIVATE D:DESTROY B:ENABLE1 B:ACTIVATE C:DESTROY A:ENABLE1 A:ACTIVATE B:DESTROY")
      << "each owner is enabled, then activated as its dialog goes";
  EXPECT_TRUE(IsWindowEnabled(a->get_hwnd()));
}

// An implicit parent anywhere in the chain leaves both A and B enabled while C runs, even when C's
// own link to B is explicit. With explicit links throughout, both are disabled.
TEST_F(ModalLoop, ImplicitParentsEndTheChainOfOwners) {
  struct {
    const char* name;
    bool implicit_b, implicit_c;
    const char* enabled_inside;  // A and B while C runs
  } cases[] = {
      {"explicit parents", false, false, "00"},
      {"the dialog's own parent is implicit", false, true, "11"},
      {"an implicit parent further up", true, false, "11"},
  };
  for (auto& k : cases) {
    auto a = make_main();
    auto b = make_dialog(a.ptr(), k.implicit_b);
    ShowWindow(b->get_hwnd(), SW_SHOW);
    auto c = make_dialog(b.ptr(), k.implicit_c);
    std::string inside;
    post_step([&] {
      for (HWND h : {a->get_hwnd(), b->get_hwnd()}) inside += IsWindowEnabled(h) ? "1" : "0";
      PostMessageW(c->get_hwnd(), WM_CLOSE, 0, 0);
    });
    c->run_modal();
    EXPECT_EQ(inside, k.enabled_inside) << k.name;
    EXPECT_TRUE(IsWindowEnabled(a->get_hwnd()) && IsWindowEnabled(b->get_hwnd())) << k.name;
    // Destroying the owner also destroys the dialogs it owns, so the next case starts with new
    // windows.
    DestroyWindow(a->get_hwnd());
  }
}

TEST_F(ModalLoop, QuitEndsEveryLoopWithItsCode) {
  auto a = make_main();
  auto b = make_dialog(a.ptr());
  auto c = make_dialog(b.ptr());
  int returned = 0;
  post_step([&] {
    // The quit is posted within the innermost loop. That loop has to pass it on after ending, or
    // B's loop would keep waiting and the main loop would not see the code 5.
    post_step([&] { PostQuitMessage(5); });
    EXPECT_FALSE(c->run_modal());
    ++returned;
  });
  EXPECT_FALSE(b->run_modal());
  EXPECT_EQ(returned, 1);
  EXPECT_TRUE(IsWindowEnabled(a->get_hwnd()));
  EXPECT_TRUE(IsWindowEnabled(b->get_hwnd()));
  EXPECT_EQ(app->run_message_loop(), 5) << "the quit reaches the main loop";
}

TEST_F(ModalLoop, ADialogDestroyedInsideItsLoopEndsItCleanly) {
  auto a = make_main();
  HWND dialog;
  {
    auto b = make_dialog(a.ptr());
    dialog = b->get_hwnd();
    // The handle is captured by value, because the dialog's own reference is gone by the time the
    // step runs.
    post_step([dialog] { DestroyWindow(dialog); });
    window* w = b.ptr();
    b.reset();  // the native window holds the last reference now
    // The loop itself has to keep the object alive until it returns. The pointer may be dangling
    // afterwards and is not used again.
    EXPECT_FALSE(w->run_modal());
  }
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(IsWindowEnabled(a->get_hwnd()));
}

TEST_F(ModalLoop, ZeroSizedDialogRunsNoLoop) {
  auto a = make_main();
  auto b = make_dialog(a.ptr());
  // The default position change would hold the sizable dialog at its minimum size.
  SetWindowPos(b->get_hwnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
  // No step is queued to close the dialog, so if a loop did start, the test would hang here.
  EXPECT_FALSE(b->run_modal());
  EXPECT_TRUE(IsWindowEnabled(a->get_hwnd()));
  EXPECT_FALSE(IsWindowVisible(b->get_hwnd()));
}

// Mode 0 takes one message, mode 1 does not wait on an empty queue, mode 2 empties it, and mode 3
// follows the mouse until the button is released. A quit makes each of them return false and is
// queued again for the outer loop, while a cancelled drag still returns true but clears completed.
TEST_F(ModalLoop, DragModes) {
  auto w = make_main();
  HWND hwnd = w->get_hwnd();
  RECT r{};
  GetWindowRect(hwnd, &r);
  POINT inside{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  struct {
    const char* name;
    int mode;
    std::function<void()> queue;  // what the queue holds when the loop starts
    bool result, completed;
    // Counts what the loop left alone: mode 0 with two queued steps runs one and leaves 1, mode 2
    // leaves 0.
    int steps_left;  // steps not yet run
    bool quit_left;  // a WM_QUIT is queued afterwards
  } cases[] = {
      {"0 dispatches one", 0, [&] { post_step([] {}); post_step([] {}); }, true, true, 1, false},
      {"0 meets the quit", 0, [] { PostQuitMessage(3); }, false, true, 0, true},
      {"1 on an empty queue", 1, [] {}, true, true, 0, false},
      {"1 meets the quit", 1, [] { PostQuitMessage(3); }, false, true, 0, true},
      {"2 dispatches all", 2, [&] { post_step([] {}); post_step([] {}); }, true, true, 0, false},
      {"2 meets the quit", 2, [&] { post_step([] {}); PostQuitMessage(3); }, false, true, 0, true},
      {"3 ends at the button's release", 3,
       [&] {
         winapi_testing::mouse_button(VK_LBUTTON, true, inside);
         winapi_testing::mouse_move({inside.x + 5, inside.y});
         winapi_testing::mouse_button(VK_LBUTTON, false, {inside.x + 5, inside.y});
       },
       true, true, 0, false},
      {"3 cancelled by Escape", 3,
       [&] {
         winapi_testing::mouse_button(VK_LBUTTON, true, inside);
         winapi_testing::key(VK_ESCAPE, true);
       },
       true, false, 0, false},
      {"3 meets the quit", 3,
       [&] {
         winapi_testing::mouse_button(VK_LBUTTON, true, inside);
         PostQuitMessage(3);
       },
       false, true, 0, true},
      {"3 cancelled when the capture goes", 3,
       [&] {
         winapi_testing::mouse_button(VK_LBUTTON, true, inside);
         post_step([hwnd] { EnableWindow(hwnd, FALSE); });
       },
       true, false, 0, false},
      {"unknown mode", 9, [] {}, false, true, 0, false},
  };
  for (auto& c : cases) {
    // Each case starts from the same state: messages of the last one are delivered, pressed
    // buttons and leftover steps are dropped, and the window is enabled again, since the
    // lost-capture case disables it.
    pump();
    winapi_testing::reset_input();
    steps.clear();
    EnableWindow(hwnd, TRUE);
    SetForegroundWindow(hwnd);
    pump();
    c.queue();
    // Starts as true, so the cancelled cases prove that the loop wrote false.
    bool completed = true;
    EXPECT_EQ(w->run_drag_loop(c.mode, completed), c.result) << c.name;
    EXPECT_EQ(completed, c.completed) << c.name;
    EXPECT_EQ(steps.size(), size_t(c.steps_left)) << c.name;
    EXPECT_EQ(GetCapture(), nullptr) << c.name;
    MSG msg;
    // Takes the quit out of the queue as well as finding it; otherwise the next case would begin
    // with it.
    bool quit = PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    EXPECT_EQ(quit, c.quit_left) << c.name;
    if (quit) {
      EXPECT_EQ(msg.wParam, WPARAM(3)) << c.name;
    }
  }
  winapi_testing::reset_input();
}

TEST_F(ModalLoop, SwappedButtonsEndTheDragOnTheRightButton) {
  auto w = make_main();
  RECT r{};
  GetWindowRect(w->get_hwnd(), &r);
  POINT inside{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  winapi_testing::swap_mouse_buttons(true);
  SetForegroundWindow(w->get_hwnd());
  pump();
  // The physical left button is the logical right one once swapped.
  winapi_testing::mouse_button(VK_LBUTTON, true, inside);
  winapi_testing::mouse_button(VK_LBUTTON, false, inside);
  // Starts as false here, so the check shows that the loop itself reported the drag as completed.
  bool completed = false;
  EXPECT_TRUE(w->run_drag_loop(3, completed));
  EXPECT_TRUE(completed);
  winapi_testing::reset_input();
}

TEST_F(ModalLoop, ADragWhoseWindowIsDestroyedInsideEndsCancelled) {
  HWND hwnd;
  window* w;
  {
    auto main = make_main();
    hwnd = main->get_hwnd();
    RECT r{};
    GetWindowRect(hwnd, &r);
    SetForegroundWindow(hwnd);
    pump();
    // The press and the step that destroys the window are both queued before the loop starts, so
    // the loop meets the press first and loses its window in the middle of the drag.
    winapi_testing::mouse_button(VK_LBUTTON, true, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    post_step([hwnd] { DestroyWindow(hwnd); });
    w = main.ptr();
    main.reset();  // the native window holds the last reference now
  }
  // Losing the window counts as a cancel and not as a quit: the loop returns true and completed
  // must turn false.
  bool completed = true;
  EXPECT_TRUE(w->run_drag_loop(3, completed));
  EXPECT_FALSE(completed);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(GetCapture(), nullptr);
  winapi_testing::reset_input();
}

TEST_F(ModalLoop, DragLoopRefusesWithoutAWindowOrDocument) {
  auto bare = make_frame();  // no document
  bool completed = false;
  EXPECT_FALSE(bare->run_drag_loop(1, completed));
  auto w = make_main();
  // The handle keeps the view object after its native window is gone, so the call is valid and has
  // to be refused for lack of a window.
  w->destroy_window();
  EXPECT_FALSE(w->run_drag_loop(1, completed));
}

}  // namespace
}  // namespace mswin::testing
