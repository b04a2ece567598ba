// Frame types, window states in sequences, size limits at both resolutions and the smaller
// window services, on the null display with a 96 DPI primary and a 144 DPI monitor at negative
// coordinates.
#include "html/markup/attribute_names.h"
#include "html/view/event_mouse.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Answers the frame-less hit test with a code of its own.
class hit_test_answer : public html::ctl {
public:
  explicit hit_test_answer(int code) : code(code) { subscriptions = 0x1; }
  // Only the low 12 bits name the event type here, so flags above them do not hide a hit test. The
  // answer travels back in the event's data, and true marks the event as handled.
  bool on_mouse(html::view*, html::element*, html::event& e) override {
    if ((e.get_code() & 0xFFF) != html::event_mouse::type_hit_test) return false;
    e.set_data(tool::value::make_int(code));
    return true;
  }
  int code;
};

// A window-level behavior that notes when it is attached and detached.
class attachment_log : public html::ctl {
public:
  // The log is borrowed, not owned: it has to outlive every attach and detach of this behavior.
  attachment_log(std::string* log, char name) : log(log), name(name) {}
  bool attach(html::view*, html::element*) override {
    *log += std::string("+") + name;
    return true;
  }
  void detach(html::view*, html::element*) override { *log += std::string("-") + name; }
  tool::string get_name() const override { return tool::string(&name, 1); }
  std::string* log;
  char name;
};

class WindowFrame : public DenseMonitorFixture {
protected:
  tool::handle<d2d::frame_window> loading(const std::string& body) { return frame_with_body(body); }
  static LONG style_of(HWND hwnd) { return GetWindowLongW(hwnd, GWL_STYLE); }
  static LONG ex_style_of(HWND hwnd) { return GetWindowLongW(hwnd, GWL_EXSTYLE); }
};

TEST_F(WindowFrame, FrameTypesTakeTheFrameAwayAndGiveItBack) {
  // Modes 1 to 3 turn the window into a popup without a caption, and there the boxes follow the
  // document: an element with a maximize role brings WS_MAXIMIZEBOX, one with a minimize role
  // WS_MINIMIZEBOX. Mode 4 keeps the caption and both boxes with no such element, and only mode 1
  // is layered.
  struct {
    int mode;
    const char* body;
    bool popup, caption, maximize_box, minimize_box, layered;
  } cases[] = {
      {1, "", true, false, false, false, true},
      {2, "<b role=window-maximize></b>", true, false, true, false, false},
      {3, "<b role=window-min></b>", true, false, false, true, false},
      {4, "", false, true, true, true, false},
  };
  for (const auto& c : cases) {
    auto w = loading(c.body);
    HWND hwnd = w->get_hwnd();
    // Taken before the first change, so that mode 0 can be held to restoring every style bit and
    // not just those checked below.
    LONG before = style_of(hwnd), ex_before = ex_style_of(hwnd);
    ASSERT_TRUE(w->enable_window_frame(c.mode)) << c.mode;
    EXPECT_EQ(w->get_window_controls_mode(), c.mode);
    LONG style = style_of(hwnd);
    EXPECT_EQ((style & WS_POPUP) != 0, c.popup) << c.mode;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. A test for non-zero would accept
    // a window that has only a border, hence the comparison with the whole mask.
    EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, c.caption) << c.mode;
    EXPECT_EQ((style & WS_MAXIMIZEBOX) != 0, c.maximize_box) << c.mode;
    EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, c.minimize_box) << c.mode;
    EXPECT_EQ((ex_style_of(hwnd) & WS_EX_LAYERED) != 0, c.layered) << c.mode;
    EXPECT_EQ(w->is_layered_style(), c.layered) << c.mode;
    EXPECT_EQ(w->get_frame_margins(), gool::rect{}) << "the window draws its frame";
    ASSERT_TRUE(w->window_behaviors);
    EXPECT_EQ(w->window_behaviors->get_name(), tool::string("window-controls"));

    ASSERT_TRUE(w->enable_window_frame(0));
    EXPECT_EQ(w->get_window_controls_mode(), 0);
    EXPECT_EQ(style_of(hwnd), before) << c.mode;
    EXPECT_EQ(ex_style_of(hwnd), ex_before) << c.mode;
    EXPECT_FALSE(w->window_behaviors) << "the controls left the view";
    EXPECT_FALSE(w->is_layered_style());
  }
}

TEST_F(WindowFrame, TheDocumentAnswersTheHitTestOfAFramelessWindow) {
  auto w = loading("<div id=bar style='height:30px'></div>");
  HWND hwnd = w->get_hwnd();
  POINT inside{10, 10}, below{10, 100};
  ClientToScreen(hwnd, &inside);
  ClientToScreen(hwnd, &below);
  // Starts at 1 so that the 0 expected below can only come from the call itself.
  int handled = 1;
  w->on_nc_hit_test(0, MAKELPARAM(inside.x, inside.y), &handled);
  EXPECT_EQ(handled, 0) << "a system frame leaves the hit test to the system";

  ASSERT_TRUE(w->enable_window_frame(2));
  // Without the system frame the client area starts at the window's corner.
  inside = {10, 10};
  below = {10, 100};
  ClientToScreen(hwnd, &inside);
  ClientToScreen(hwnd, &below);
  // The behavior sits on the bar alone, 30 pixels high: y = 10 falls on it and gets its code, y =
  // 100 lies below it and falls back to HTCLIENT.
  w->get_document()->find_by_id(tool::wchars(u"bar"))->attach_behavior(w.ptr(), new hit_test_answer(HTCAPTION));
  EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCAPTION);
  EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(below.x, below.y)), HTCLIENT) << "nobody answered";
}

TEST_F(WindowFrame, WindowStatesInSequences) {
  // The state asked for and the state read back are kept apart because they can differ: setting 0
  // shows a hidden window without activating it and reads back as 1.
  struct step {
    int set, state;
    bool popup, topmost;
    const char16_t* attribute;
  };
  struct {
    const char* name;
    std::vector<step> steps;
  } cases[] = {
      {"maximise, full screen, back", {{3, 3, false, false, u"maximized"}, {5, 5, true, true, u"full-screen"},
                                       {1, 1, false, false, u"shown"}}},
      {"minimise and restore", {{2, 2, false, false, u"minimized"}, {1, 1, false, false, u"shown"}}},
      {"full screen, hide, show", {{5, 5, true, true, u"full-screen"}, {4, 4, false, false, u"hidden"},
                                   {1, 1, false, false, u"shown"}}},
      {"hide, show without activation", {{4, 4, false, false, u"hidden"}, {0, 1, false, false, u"shown"}}},
      {"full screen, maximise", {{5, 5, true, true, u"full-screen"}, {3, 3, false, false, u"maximized"}}},
  };
  for (const auto& c : cases) {
    auto w = loading("");
    HWND hwnd = w->get_hwnd();
    for (const step& s : c.steps) {
      EXPECT_TRUE(w->set_window_state(s.set));
      pump();
      EXPECT_EQ(w->get_window_state(), s.state) << c.name << ": set " << s.set;
      EXPECT_EQ((style_of(hwnd) & WS_POPUP) != 0, s.popup) << c.name << ": set " << s.set;
      // Full screen is the one state that is both popup and topmost. Leaving it for shown,
      // maximized or hidden must take both styles away again.
      EXPECT_EQ((ex_style_of(hwnd) & WS_EX_TOPMOST) != 0, s.topmost) << c.name << ": set " << s.set;
      // Declared anew for each step, so a missing attribute cannot pass with the value of the step
      // before.
      tool::ustring attribute;
      w->get_document()->attributes.try_get(html::attribute_id_of_cstr("window-state"), attribute);
      EXPECT_EQ(attribute, tool::ustring(s.attribute)) << c.name << ": set " << s.set;
    }
    // Every sequence ends shown or maximized, the one that passes through minimized included.
    EXPECT_EQ(w->is_minimised(), false) << c.name;
  }
}

TEST_F(WindowFrame, SizeLimitsAtBothResolutions) {
  struct {
    POINT at;
    int dpi;
  } cases[] = {{{100, 100}, 96}, {{-1500, -1000}, 144}};
  for (const auto& c : cases) {
    auto w = loading("");
    HWND hwnd = w->get_hwnd();
    // The limits are set at the first resolution and the window is moved afterwards, so they have
    // to be kept in 96 DPI units and scaled when asked for. At 144 DPI the smallest size of 200 by
    // 100 becomes 300 by 150 and the largest of 800 by 600 becomes 1200 by 900.
    w->set_min_size({200, 100});
    w->set_max_size({800, 600});
    SetWindowPos(hwnd, nullptr, c.at.x, c.at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    advance(20);
    ASSERT_EQ(w->get_resolution().x, c.dpi);
    // Read after the move, so that the margins belong to the monitor the window is now on. The
    // limits are for the client area, while the track sizes cover the whole window, so both
    // margins of each axis are added.
    gool::rect margins = w->get_frame_margins();
    MINMAXINFO info{};
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 200 * c.dpi / 96 + margins.left + margins.right) << c.dpi;
    EXPECT_EQ(info.ptMinTrackSize.y, 100 * c.dpi / 96 + margins.top + margins.bottom) << c.dpi;
    EXPECT_EQ(info.ptMaxTrackSize.x, 800 * c.dpi / 96 + margins.left + margins.right) << c.dpi;
    EXPECT_EQ(info.ptMaxTrackSize.y, 600 * c.dpi / 96 + margins.top + margins.bottom) << c.dpi;
    // A zero side clears the limit.
    w->set_min_size({0, 300});
    gool::size unused;
    // The height of 300 is dropped along with the zero width.
    EXPECT_FALSE(w->get_min_size(unused));
  }
}

TEST_F(WindowFrame, ActivationReachesTheView) {
  auto w = loading("");
  HWND hwnd = w->get_hwnd();
  html::element* root = w->get_root_element();
  ASSERT_TRUE(root);
  HWND other = make_plain_window(u"frame-test-other", DefWindowProcW, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Activating another window first gives a known start, whichever window was in front before.
  SetForegroundWindow(other);
  pump();
  EXPECT_FALSE(root->has_state(html::state::owns_focus));
  SetForegroundWindow(hwnd);
  pump();
  EXPECT_TRUE(root->has_state(html::state::owns_focus));
  SetForegroundWindow(other);
  pump();
  EXPECT_FALSE(root->has_state(html::state::owns_focus));
  DestroyWindow(other);
}

TEST_F(WindowFrame, SmallerServices) {
  auto w = loading("");
  HWND hwnd = w->get_hwnd();
  // Closing: posted with the window as its sender unless forced.
  EXPECT_TRUE(w->request_close(true));
  // PM_REMOVE takes each WM_CLOSE out of the queue before it is dispatched. The window therefore
  // stays open for the checks that follow, and the second peek cannot find the first message.
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, hwnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 0u);
  EXPECT_TRUE(w->request_close(false));
  ASSERT_TRUE(PeekMessageW(&msg, hwnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
  EXPECT_EQ(HWND(msg.wParam), hwnd);

  EXPECT_TRUE(w->set_caption(tool::wchars(u"Ledger")));
  EXPECT_EQ(w->get_caption(), tool::ustring(u"Ledger"));
  EXPECT_TRUE(w->set_topmost(true));
  EXPECT_TRUE(w->is_topmost());
  EXPECT_TRUE(w->set_topmost(false));
  EXPECT_FALSE(w->is_topmost());
  w->set_layered_style(true);
  EXPECT_TRUE(ex_style_of(hwnd) & WS_EX_LAYERED);
  w->set_layered_style(false);
  EXPECT_FALSE(ex_style_of(hwnd) & WS_EX_LAYERED);

  // Work areas: of the monitor nearest the rectangle's centre, else of the window's.
  EXPECT_EQ(w->get_work_area(gool::rect{-900, -900, -700, -700}), (gool::rect{-2560, -1440, 0, -40}));
  // An empty rectangle picks no monitor, so the window's own is used, here the primary one.
  EXPECT_EQ(w->get_work_area(gool::rect{}), (gool::rect{0, 0, 1920, 1040}));
  EXPECT_EQ(w->get_screen_work_size(), (gool::size{1920, 1040}));

  // The aspect ratio holds while an edge is dragged.
  w->set_aspect_ratio(2.0f);
  // The ratio is width over height. Dragging the right edge keeps the width, so 400 wide gives 200
  // high; dragging the bottom keeps the height, so 300 high gives 600 wide. At the top left corner
  // the height of 300 leads and the left side moves from 100 to -100, which leaves the opposite
  // corner in place.
  struct {
    int edge;
    RECT in, out;
  } sizing[] = {
      {WMSZ_RIGHT, {0, 0, 400, 100}, {0, 0, 400, 200}},
      {WMSZ_BOTTOM, {0, 0, 400, 300}, {0, 0, 600, 300}},
      {WMSZ_TOPLEFT, {100, 100, 500, 400}, {-100, 100, 500, 400}},
  };
  for (const auto& s : sizing) {
    RECT r = s.in;
    // A result of 1 tells the system that the rectangle was handled and its new values count.
    EXPECT_EQ(SendMessageW(hwnd, WM_SIZING, s.edge, reinterpret_cast<LPARAM>(&r)), 1);
    EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}),
              std::vector<LONG>({s.out.left, s.out.top, s.out.right, s.out.bottom}))
        << s.edge;
  }
  // An infinite ratio switches the rule off: the message then answers 0.
  w->set_aspect_ratio(std::numeric_limits<float>::infinity());
  RECT r{0, 0, 400, 100};
  EXPECT_EQ(SendMessageW(hwnd, WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&r)), 0);

  // Window-level behaviors keep their order and leave only when in the chain.
  std::string log;
  tool::handle<attachment_log> a(new attachment_log(&log, 'a')), b(new attachment_log(&log, 'b')),
      c(new attachment_log(&log, 'c'));
  w->add_window_ctl(a.ptr());
  w->add_window_ctl(b.ptr());
  // Not in the chain yet, so its detach must not run: the log expected below has no "-c".
  w->remove_window_ctl(c.ptr());
  w->add_window_ctl(c.ptr());
  w->remove_window_ctl(b.ptr());
  EXPECT_EQ(log, "+a+b+c-b");
  ASSERT_TRUE(w->window_behaviors);
  EXPECT_EQ(w->window_behaviors.ptr(), a.ptr());
  EXPECT_EQ(a->next.ptr(), c.ptr());
  EXPECT_FALSE(c->next);
  // Detaching writes to the log, and locals go in reverse order, the log before the window. The
  // behaviors still in the chain have to leave while the log exists.
  w->remove_window_ctl(a.ptr());
  w->remove_window_ctl(c.ptr());
}

TEST_F(WindowFrame, WindowLevelBehaviorsLeaveByName) {
  tool::handle<d2d::frame_window> w = make_frame(200, 100);
  ASSERT_TRUE(w->get_hwnd());
  std::string log;
  // Two behaviors share the name "a", which shows how many of them one removal takes.
  tool::handle<attachment_log> a(new attachment_log(&log, 'a')), b(new attachment_log(&log, 'b')),
      second_a(new attachment_log(&log, 'a'));
  w->add_window_ctl(a.ptr());
  w->add_window_ctl(b.ptr());
  w->add_window_ctl(second_a.ptr());
  // The log adds up from row to row. An unknown name, the empty name and "A" in the wrong case
  // leave it as it was; "a" adds a single "-a" although two behaviors carry that name.
  struct {
    const char* name;
    const char* log;
  } removals[] = {{"c", "+a+b+a"}, {"", "+a+b+a"}, {"A", "+a+b+a"}, {"a", "+a+b+a-a"}, {"b", "+a+b+a-a-b"}};
  for (const auto& r : removals) {
    w->remove_window_ctl_by_name(tool::chars(r.name));
    EXPECT_EQ(log, r.log) << "removing \"" << r.name << "\"";
  }
  EXPECT_EQ(w->window_behaviors.ptr(), second_a.ptr()) << "the first of two of a name left";
  EXPECT_FALSE(second_a->next);
  // Taken out by hand because its detach writes to the log, which is destroyed before the window.
  w->remove_window_ctl(second_a.ptr());
}

}  // namespace
}  // namespace mswin::testing
