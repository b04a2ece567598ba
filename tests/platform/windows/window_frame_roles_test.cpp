// A document as the frame of a frame-less window: the sizing borders at both resolutions, full
// screen, the roles of caption, icon, corner and window buttons, the maximize button by Windows
// build, the caption's double click and the buttons' clicks.
#include "html/dom/selector_query.h"
#include "tool/os/os_version.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Hit tests and mouse clicks go to a frameless window whose caption, icon, corner and buttons come
// from role attributes in one page of markup. framed() moves the window to the wanted monitor
// first and then turns on frame mode 2; client points become screen points before they enter
// WM_NCHITTEST or an injected click. A substituted Windows version outlives the window, so it is
// set before the window is made and reset in TearDown. The states read back are 1 shown, 2
// minimized and 3 maximized, and 5 asks for full screen.
constexpr const char* frame_page =
    "<div role=window-caption style='height:40px'>"
    "<i role=window-icon style='display:inline-block;width:20px;height:20px'></i>"
    "<b role=window-maximize style='display:inline-block;width:20px;height:20px'></b>"
    "<button role=window-close style='width:30px;height:20px'>x</button>"
    "<button role=window-minimize style='width:30px;height:20px'>_</button>"
    "<button role=window-max style='width:30px;height:20px'>+</button></div>"
    "<div style='height:100px'></div><span role=window-corner style='display:inline-block;width:20px;height:20px'></span>";

class WindowFrameRoles : public DenseMonitorFixture {
protected:
  // Both the substituted version and the remembered copy are shared by the tests, so each has to
  // be dropped or one test's build number would reach the next.
  void TearDown() override {
    winapi_testing::reset_version();
    tool::forget_os_version();
    DenseMonitorFixture::TearDown();
  }
  tool::handle<d2d::frame_window> framed(POINT at) {
    auto w = frame_with_body(frame_page);
    SetWindowPos(w->get_hwnd(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    advance(20);
    EXPECT_TRUE(w->enable_window_frame(2));
    advance(20);
    return w;
  }
  // The injected press and release, then the click the button posts.
  static void settle() {
    for (int i = 0; i < 3; ++i) advance(50);
  }
  // MAKELPARAM keeps 16 bits of each screen coordinate, which is enough for the monitor at
  // negative coordinates: -1500 becomes 0xFA24 and reads back as a signed word.
  static LRESULT hit(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  }
  static POINT center_of(html::view* v, const char16_t* selector) {
    html::element* e = html::select_first(v, v->get_document(), tool::wchars(selector), false, false);
    EXPECT_TRUE(e) << "no element";
    gool::rect r = e ? e->border_box(v, 4) : gool::rect{};
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(v->get_hwnd(), &p);
    return p;
  }
};

TEST_F(WindowFrameRoles, BordersAtBothResolutionsAndNoneInFullScreen) {
  struct {
    POINT at;
    int dpi;
  } places[] = {{{100, 100}, 96}, {{-1500, -1000}, 144}};
  for (const auto& place : places) {
    auto w = framed(place.at);
    HWND hwnd = w->get_hwnd();
    ASSERT_EQ(w->get_resolution().x, place.dpi);
    int b = GetSystemMetricsForDpi(SM_CXSIZEFRAME, UINT(place.dpi));
    RECT client;
    GetClientRect(hwnd, &client);
    int cw = client.right, ch = client.bottom, mid_x = cw / 2, mid_y = ch / 2 + 20;
    // The last two points show that the top left corner is not a square of side b: 8 pixels below
    // the top border the left edge still answers HTTOPLEFT, while 10 pixels past the left border
    // the top edge already answers HTTOP.
    struct {
      int x, y;
      LRESULT code;
    } points[] = {
        {b - 1, b - 1, HTTOPLEFT},          {cw - b + 1, b - 1, HTTOPRIGHT}, {b - 1, ch - 1, HTBOTTOMLEFT},
        {cw - 1, ch - 1, HTBOTTOMRIGHT},    {mid_x, b - 1, HTTOP},           {mid_x, ch - 1, HTBOTTOM},
        {b - 1, mid_y, HTLEFT},             {cw - 1, mid_y, HTRIGHT},        {mid_x, mid_y, HTCLIENT},
        {b - 1, b + 8, HTTOPLEFT},          {b + 10, b - 1, HTTOP},
    };
    for (const auto& p : points) EXPECT_EQ(hit(hwnd, p.x, p.y), p.code) << place.dpi << ": " << p.x << "," << p.y;

    ASSERT_TRUE(w->set_window_state(5));
    pump();
    // Full screen resizes the window, so the old client size no longer gives its edges. The two
    // points below lay on the bottom left corner and the top border before.
    GetClientRect(hwnd, &client);
    EXPECT_EQ(hit(hwnd, 1, client.bottom - 1), HTCLIENT) << place.dpi << ": full screen has no borders";
    EXPECT_EQ(hit(hwnd, client.right / 2, 1), HTCAPTION) << place.dpi;
  }
}

TEST_F(WindowFrameRoles, RolesAndTheMaximizeButtonByBuild) {
  struct {
    DWORD build;
    LRESULT maximize;
  } builds[] = {{19045, HTCAPTION}, {22000, HTMAXBUTTON}};
  for (const auto& b : builds) {
    // The version must be in place and the remembered one dropped before the window exists. Below
    // build 22000 the maximize role then counts as caption; from it on, it answers HTMAXBUTTON.
    winapi_testing::set_version(10, 0, b.build);
    tool::forget_os_version();
    auto w = framed({100, 100});
    HWND hwnd = w->get_hwnd();
    struct {
      const char16_t* selector;
      LRESULT code;
    } roles[] = {
        {u"i", HTSYSMENU},
        {u"b", b.maximize},
        {u"button", HTCLIENT},  // its control takes the mouse: the caption's role is not searched
        {u"span", HTBOTTOMRIGHT},
    };
    for (const auto& r : roles) {
      POINT p = center_of(w.ptr(), r.selector);
      EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), r.code) << b.build;
    }
    // The icon, the maximize mark and the three buttons take about 20 + 20 + 3 * 30 = 130 pixels,
    // so x = 280 meets only the bare caption, 40 pixels high.
    EXPECT_EQ(hit(hwnd, 280, 30), HTCAPTION) << b.build;
  }
}

TEST_F(WindowFrameRoles, CaptionDoubleClickAndTheWindowButtons) {
  auto w = framed({100, 100});
  HWND hwnd = w->get_hwnd();
  POINT caption{280, 30};
  ClientToScreen(hwnd, &caption);
  w->set_maximizable(false);
  winapi_testing::click(caption);
  winapi_testing::click(caption);
  pump();
  EXPECT_EQ(w->get_window_state(), 1) << "a window that cannot be maximized stays";

  w->set_maximizable(true);
  ASSERT_TRUE(w->is_maximizable());
  winapi_testing::click(caption);
  winapi_testing::click(caption);
  pump();
  EXPECT_EQ(w->get_window_state(), 3);
  // Maximizing moved the client area, so the same client point has a new screen position.
  caption = {280, 30};
  ClientToScreen(hwnd, &caption);
  winapi_testing::click(caption);
  winapi_testing::click(caption);
  pump();
  EXPECT_EQ(w->get_window_state(), 1);

  struct {
    const char16_t* selector;
    int state;
  } buttons[] = {{u"button[role=window-max]", 3}, {u"button[role=window-max]", 1}, {u"button[role=window-minimize]", 2}};
  for (size_t i = 0; i < std::size(buttons); ++i) {
    advance(1000);  // past the double-click time
    winapi_testing::click(center_of(w.ptr(), buttons[i].selector));
    settle();
    EXPECT_EQ(w->get_window_state(), buttons[i].state) << "click " << i;
  }
  // The last click of the table left the window minimized; it must be shown again before its close
  // button can be clicked.
  w->set_window_state(1);
  advance(1000);
  winapi_testing::click(center_of(w.ptr(), u"button[role=window-close]"));
  settle();
  EXPECT_FALSE(IsWindow(hwnd)) << "the close button closed the window";
}

}  // namespace
}  // namespace mswin::testing
