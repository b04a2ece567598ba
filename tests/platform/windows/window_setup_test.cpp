// A frame window set up from its document's root attributes on the null display (one monitor,
// 96 DPI): client size, alignment on the work area, sizing buttons, size limits, caption, the
// initial window state, and absurd lengths kept within what a window can measure.
#include <array>
#include <cstdint>

#include "html/view/window_attributes.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

class WindowSetup : public WindowFixture {
protected:
  // A shown frame with a document whose root carries the attributes.
  tool::handle<d2d::frame_window> loading(const std::string& root_attributes, const std::string& head = "") {
    tool::handle<d2d::frame_window> w = make_frame(200, 100);
    EXPECT_TRUE(w->get_hwnd());
    if (!w->get_hwnd()) return w;
    ShowWindow(w->get_hwnd(), SW_SHOW);
    std::string url = "data:text/html,<html " + root_attributes + "><head>" + head + "</head><body></body></html>";
    EXPECT_TRUE(w->load_url(url.c_str()));
    pump();
    return w;
  }
  static SIZE client_size(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
  }
};

TEST_F(WindowSetup, SizeAndAlignmentPlaceTheWindow) {
  RECT before{};
  {
    auto probe = make_frame(200, 100);
    GetWindowRect(probe->get_hwnd(), &before);
  }
  auto sized = loading("window-width=400px window-height=300px");
  SIZE client = client_size(sized->get_hwnd());
  EXPECT_EQ(client.cx, 400);
  EXPECT_EQ(client.cy, 300);
  RECT r{};
  GetWindowRect(sized->get_hwnd(), &r);
  EXPECT_EQ(r.left, before.left) << "no alignment: the window stays where it was";
  EXPECT_EQ(r.top, before.top);

  auto centred = loading("window-width=400px window-height=300px window-alignment=5");
  HWND hwnd = centred->get_hwnd();
  client = client_size(hwnd);
  EXPECT_EQ(client.cx, 400);
  EXPECT_EQ(client.cy, 300);
  gool::rect area = centred->get_work_area();
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.left, (area.left + area.right) / 2 - (r.right - r.left) / 2);
  EXPECT_EQ(r.top, (area.top + area.bottom) / 2 - (r.bottom - r.top) / 2);

  auto corner = loading("window-width=400px window-height=300px window-alignment=3");
  GetWindowRect(corner->get_hwnd(), &r);
  EXPECT_EQ(r.right, area.right);
  EXPECT_EQ(r.bottom, area.bottom);
}

TEST_F(WindowSetup, ResizabilitySetsTheSizingButtons) {
  struct {
    const char* attributes;
    bool thick, minimize, maximize;
  } cases[] = {
      {"window-resizable=false", false, false, false},
      {"window-resizable=false window-minimizable=true", false, true, false},
      {"window-resizable=true window-maximizable=false", true, true, false},
      {"window-minimizable=false", true, false, true},
  };
  for (const auto& c : cases) {
    auto w = loading(c.attributes);
    LONG style = GetWindowLongW(w->get_hwnd(), GWL_STYLE);
    EXPECT_EQ((style & WS_THICKFRAME) != 0, c.thick) << c.attributes;
    EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, c.minimize) << c.attributes;
    EXPECT_EQ((style & WS_MAXIMIZEBOX) != 0, c.maximize) << c.attributes;
  }
}

TEST_F(WindowSetup, SizeLimitsReachTheTrackSizes) {
  auto w = loading("window-min-width=200px window-min-height=150px window-max-width=800px window-max-height=600px");
  gool::rect margins = w->get_frame_margins();
  MINMAXINFO info{};
  SendMessageW(w->get_hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 200 + margins.left + margins.right);
  EXPECT_EQ(info.ptMinTrackSize.y, 150 + margins.top + margins.bottom);
  EXPECT_EQ(info.ptMaxTrackSize.x, 800 + margins.left + margins.right);
  EXPECT_EQ(info.ptMaxTrackSize.y, 600 + margins.top + margins.bottom);
  // One side of a pair is ignored.
  auto half = loading("window-min-width=200px");
  gool::size unused;
  EXPECT_FALSE(half->get_min_size(unused));
}

TEST_F(WindowSetup, TheTitleBecomesTheCaptionAndTheIconTheWindowsIcon) {
  auto w = loading("window-icon='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR4nGP4z8DwH4QZYAwAR8oH"
                   "%2BWdZbrcAAAAASUVORK5CYII='",
                   "<title>Quarterly figures</title>");
  char16_t text[64] = {};
  GetWindowTextW(w->get_hwnd(), text, 64);
  EXPECT_EQ(std::u16string(text), u"Quarterly figures");
  EXPECT_NE(SendMessageW(w->get_hwnd(), WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(w->get_hwnd(), WM_GETICON, ICON_SMALL, 0), 0);
  // An icon that does not decode leaves the window without one.
  auto broken = loading("window-icon='data:image/png;base64,AAAA'");
  EXPECT_EQ(SendMessageW(broken->get_hwnd(), WM_GETICON, ICON_BIG, 0), 0);
}

TEST_F(WindowSetup, TheRootsWindowStateIsTheFirstState) {
  struct {
    const char* text;
    int state;
    bool visible, iconic, zoomed, topmost;
  } cases[] = {
      {"shown", 1, true, false, false, false},      {"hidden", 4, false, false, false, false},
      {"minimized", 2, true, true, false, false},   {"maximized", 3, true, false, true, false},
      {"full-screen", 5, true, false, true, true},  {"sideways", 1, true, false, false, false},
  };
  for (const auto& c : cases) {
    auto w = loading(std::string("window-state=") + c.text);
    HWND hwnd = w->get_hwnd();
    EXPECT_EQ(w->get_window_state(), c.state) << c.text;
    EXPECT_EQ(IsWindowVisible(hwnd) != FALSE, c.visible) << c.text;
    EXPECT_EQ(IsIconic(hwnd) != FALSE, c.iconic) << c.text;
    EXPECT_EQ(IsZoomed(hwnd) != FALSE, c.zoomed) << c.text;
    EXPECT_EQ((GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, c.topmost) << c.text;
    EXPECT_EQ((GetWindowLongW(hwnd, GWL_STYLE) & WS_POPUP) != 0, c.topmost) << c.text;
    if (c.state != 5) continue;
    // Leaving full screen gives the frame back and ends topmost.
    EXPECT_TRUE(w->set_window_state(1));
    EXPECT_EQ(w->get_window_state(), 1);
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & WS_OVERLAPPEDWINDOW, LONG(WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  }
}

TEST_F(WindowSetup, AbsurdLengthsStayWithinAWindowsReach) {
  const char* cases[] = {
      "window-width=-50px window-height=-1px",
      "window-width=99999999999px window-height=1e30px window-alignment=5",
      "window-width=100000% window-height=-100000% window-alignment=-9",
      "window-min-width=1e30px window-min-height=-4px window-max-width=-1px window-max-height=1e30px",
  };
  for (const char* c : cases) {
    auto w = loading(c);
    SIZE client = client_size(w->get_hwnd());
    EXPECT_GE(client.cx, 0) << c;
    EXPECT_LE(client.cx, html::max_window_length) << c;
    EXPECT_LE(client.cy, html::max_window_length) << c;
    MINMAXINFO info{};
    SendMessageW(w->get_hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  }
}

// Places at the ends of the coordinate range: the frame added around a client area, a size
// the document gives there, and a first place from the parameters keep their edges in range.
// The windows are larger than the system's minimum track size, which would hold them.
TEST_F(WindowSetup, PlacesAtTheCoordinateLimitsAreClamped) {
  constexpr int most = INT32_MAX, least = INT32_MIN;
  // After the document's size: the far corner stays clamped, the near one has room for it.
  struct {
    const char* name;
    gool::rect client;
    RECT placed;
    bool far;
  } cases[] = {
      {"far corner", {most - 200, most - 100, most, most}, {most - 208, most - 131, most, most}, true},
      {"near corner", {least, least, least + 200, least + 100}, {least, least, least + 208, least + 108}, false},
  };
  for (const auto& c : cases) {
    auto w = make_frame();
    HWND hwnd = w->get_hwnd();
    ASSERT_TRUE(hwnd);
    ShowWindow(hwnd, SW_SHOW);
    w->set_window_rect(c.client, true);
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ((std::array{r.left, r.top, r.right, r.bottom}),
              (std::array{c.placed.left, c.placed.top, c.placed.right, c.placed.bottom}))
        << c.name;
    EXPECT_TRUE(w->load_url("data:text/html,<html window-width=400px window-height=300px><body></body></html>"));
    pump();
    GetWindowRect(hwnd, &r);
    SIZE client = client_size(hwnd);
    if (c.far) {
      EXPECT_EQ((std::array{r.right, r.bottom}), (std::array{most, most})) << c.name;
    } else {
      EXPECT_EQ((std::array{r.left, r.top}), (std::array{least, least})) << c.name;
      EXPECT_EQ((std::array{client.cx, client.cy}), (std::array{400, 300})) << c.name;
    }
  }

  html::window_params params = frame_window_params({0, 0, 200, 100}, false);
  params.x = most - 150;
  params.width = 500;
  tool::handle<d2d::frame_window> first(new d2d::frame_window(params));
  first->create_window();
  ASSERT_TRUE(first->get_hwnd());
  windows.push_back(first->get_hwnd());
  gool::rect area = first->get_work_area_at({most - 10, params.y});
  RECT r{};
  GetWindowRect(first->get_hwnd(), &r);
  EXPECT_EQ(r.right, area.right) << "the clamped place is moved onto the work area";
  EXPECT_EQ(r.left, area.right - 150);
}

}  // namespace
}  // namespace mswin::testing
