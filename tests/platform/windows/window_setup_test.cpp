// A frame window set up from its document's root attributes on the null display: client size,
// alignment on the work area (of the 96 DPI primary monitor and of a 144 DPI one), the frame and
// the sizing border on either monitor, size limits, caption, the initial window state, corners
// by build, and absurd lengths kept within what a window can measure.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dwmapi.h"
#include "html/view/window_attributes.h"
#include "tool/os/os_version.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Where a frame's client area is put before its document comes: on the 96 DPI primary monitor,
// or on a 2560 x 1440 monitor at 144 DPI at negative coordinates.
struct setup_monitor {
  const char* name;
  int dpi;
  gool::rect client;
  gool::rect work;
};
const setup_monitor setup_monitors[] = {{"96 DPI", 96, {50, 40, 250, 140}, {0, 0, 1920, 1040}},
                                        {"144 DPI", 144, {-2000, -1000, -1800, -900}, {-2560, -1440, 0, -40}}};

class WindowSetup : public WindowFixture {
protected:
  void TearDown() override {
    WindowFixture::TearDown();
    winapi_testing::reset_monitors();
    winapi_testing::reset_version();
    tool::forget_os_version();
  }
  // A shown frame with a document whose root carries the attributes; `before` runs on the
  // shown window before the document comes.
  template <class Before = void (*)(d2d::frame_window&)>
  tool::handle<d2d::frame_window> loading(const std::string& root_attributes, const std::string& head = "",
                                          Before before = [](d2d::frame_window&) {}) {
    tool::handle<d2d::frame_window> w = make_frame(200, 100);
    EXPECT_TRUE(w->get_hwnd());
    if (!w->get_hwnd()) return w;
    ShowWindow(w->get_hwnd(), SW_SHOW);
    before(*w);
    std::string url = "data:text/html,<html " + root_attributes + "><head>" + head + "</head><body></body></html>";
    EXPECT_TRUE(w->load_url(url.c_str()));
    pump();
    return w;
  }
  // The same on a monitor: the frame's client area is put there first.
  tool::handle<d2d::frame_window> loading_on(const setup_monitor& m, const std::string& root_attributes) {
    return loading(root_attributes, "", [&m](d2d::frame_window& w) {
      w.set_window_rect(m.client, true);
      pump();
    });
  }
  static SIZE client_size(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
  }
  // The frame's widths around the client area: left, top, right, bottom.
  static gool::rect frame_around_client(HWND hwnd) {
    RECT outer{}, client{};
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    return {origin.x - outer.left, origin.y - outer.top, outer.right - (origin.x + client.right),
            outer.bottom - (origin.y + client.bottom)};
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

// A window that its document's size would take past its work area's end moves back onto it; one
// larger than the work area is cut to it.
TEST_F(WindowSetup, ADocumentsSizeKeepsTheWindowOnItsWorkArea) {
  struct {
    const char* name;
    const char* size;
    RECT expected;  // the window rectangle
  } cases[] = {
      {"past the bottom right", "window-width=880px window-height=640px", {0, 0, 0, 0}},
      {"larger than the work area", "window-width=2500px window-height=1500px", {0, 0, 1920, 1040}},
  };
  for (const auto& c : cases) {
    auto w = loading(c.size, "", [](d2d::frame_window& f) {
      f.set_window_rect({1500, 800, 1700, 900}, true);
      pump();
    });
    RECT r{};
    GetWindowRect(w->get_hwnd(), &r);
    EXPECT_LE(r.right, 1920) << c.name;
    EXPECT_LE(r.bottom, 1040) << c.name;
    EXPECT_GE(r.left, 0) << c.name;
    EXPECT_GE(r.top, 0) << c.name;
    if (c.expected.right) {
      EXPECT_EQ(r.left, c.expected.left) << c.name;
      EXPECT_EQ(r.right, c.expected.right) << c.name;
      EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
    } else {
      SIZE client = client_size(w->get_hwnd());
      EXPECT_EQ(client.cx, 880) << c.name << ": the size asked for";
      EXPECT_EQ(client.cy, 640) << c.name;
      EXPECT_EQ(r.right, 1920) << c.name << ": moved back only as far as needed";
      EXPECT_EQ(r.bottom, 1040) << c.name;
    }
  }
}

// The sizing border comes and goes with resizability, and the frame with it: at once, not at
// the next move. Its widths follow the monitor's resolution.
TEST_F(WindowSetup, ResizabilitySetsTheSizingButtons) {
  add_dense_monitor();
  constexpr gool::rect sizing_96{8, 31, 8, 8}, sizing_144{12, 47, 12, 12}, fixed_96{3, 26, 3, 3}, fixed_144{5, 40, 5, 5};
  struct {
    const char* attributes;
    bool thick, minimize, maximize;
  } cases[] = {
      {"window-resizable=false", false, false, false},
      {"window-resizable=false window-minimizable=true", false, true, false},
      {"window-resizable=true window-maximizable=false", true, true, false},
      {"window-minimizable=false", true, false, true},
  };
  for (const setup_monitor& m : setup_monitors)
    for (const auto& c : cases) {
      std::string name = std::string(m.name) + ": " + c.attributes;
      auto w = loading_on(m, c.attributes);
      LONG style = GetWindowLongW(w->get_hwnd(), GWL_STYLE);
      EXPECT_EQ((style & WS_THICKFRAME) != 0, c.thick) << name;
      EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, c.minimize) << name;
      EXPECT_EQ((style & WS_MAXIMIZEBOX) != 0, c.maximize) << name;
      ASSERT_EQ(w->get_resolution().x, m.dpi) << name;
      gool::rect frame = m.dpi == 96 ? (c.thick ? sizing_96 : fixed_96) : (c.thick ? sizing_144 : fixed_144);
      EXPECT_EQ(frame_around_client(w->get_hwnd()), frame) << name;
      EXPECT_EQ(w->get_frame_margins(), frame) << name;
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

// A maximized window fills its monitor's work area with its client area under the caption;
// the sizing frame lies beyond the work area, as wide as the monitor's resolution makes it.
TEST_F(WindowSetup, TheRootsWindowStateIsTheFirstState) {
  add_dense_monitor();
  const setup_monitor &at_96 = setup_monitors[0], &at_144 = setup_monitors[1];
  struct {
    const setup_monitor& monitor;
    const char* text;
    int state;
    bool visible, iconic, zoomed, topmost;
    gool::rect client;  // on the screen; not checked when empty
  } cases[] = {
      {at_96, "shown", 1, true, false, false, false, {}},
      {at_96, "hidden", 4, false, false, false, false, {}},
      {at_96, "minimized", 2, true, true, false, false, {}},
      {at_96, "maximized", 3, true, false, true, false, {0, 23, 1920, 1040}},
      {at_144, "maximized", 3, true, false, true, false, {-2560, -1405, 0, -40}},
      {at_96, "full-screen", 5, true, false, true, true, {}},
      {at_96, "sideways", 1, true, false, false, false, {}},
  };
  for (const auto& c : cases) {
    std::string name = std::string(c.monitor.name) + ": " + c.text;
    auto w = loading_on(c.monitor, std::string("window-state=") + c.text);
    HWND hwnd = w->get_hwnd();
    EXPECT_EQ(w->get_window_state(), c.state) << name;
    EXPECT_EQ(IsWindowVisible(hwnd) != FALSE, c.visible) << name;
    EXPECT_EQ(IsIconic(hwnd) != FALSE, c.iconic) << name;
    EXPECT_EQ(IsZoomed(hwnd) != FALSE, c.zoomed) << name;
    EXPECT_EQ((GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, c.topmost) << name;
    EXPECT_EQ((GetWindowLongW(hwnd, GWL_STYLE) & WS_POPUP) != 0, c.topmost) << name;
    if (!c.client.is_empty()) {
      ASSERT_EQ(w->get_resolution().x, c.monitor.dpi) << name;
      RECT client{};
      GetClientRect(hwnd, &client);
      MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
      EXPECT_EQ((gool::rect{client.left, client.top, client.right, client.bottom}), c.client) << name;
    }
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

// With a parent view the negative alignments put the window's point on the same point of the
// parent's window, then pull it into the parent's work area.
TEST_F(WindowSetup, NegativeAlignmentsPlaceOnTheParentsWindow) {
  struct {
    const char* name;
    gool::rect parent_client;
    int alignment;
    int code;  // the point that meets the parent's, or 0: pulled into the work area
  } cases[] = {
      {"bottom-right on the parent's", {50, 40, 650, 440}, -3, 3},
      {"top-left on the parent's", {300, 200, 900, 600}, -7, 7},
      {"centred on the parent", {300, 200, 900, 600}, -5, 5},
      {"past the work area's bottom: pulled up", {1200, 900, 1800, 1300}, -3, 0},
  };
  for (const auto& c : cases) {
    auto parent = make_frame();
    ASSERT_TRUE(parent->get_hwnd());
    ShowWindow(parent->get_hwnd(), SW_SHOW);
    parent->set_window_rect(c.parent_client, true);
    RECT p{};
    GetWindowRect(parent->get_hwnd(), &p);
    html::window_params params = frame_window_params({0, 0, 100, 100}, false);
    params.parent = parent;
    std::string url = "data:text/html,<html window-width=200px window-height=100px window-alignment=" +
                      std::to_string(c.alignment) + "><body></body></html>";
    params.url = tool::string(url.c_str());
    tool::handle<d2d::frame_window> w(new d2d::frame_window(params));
    ASSERT_TRUE(w->create_window()) << c.name;
    windows.push_back(w->get_hwnd());
    ShowWindow(w->get_hwnd(), SW_SHOW);
    pump();
    ASSERT_EQ(w->get_parent_view(), parent.ptr()) << c.name;
    RECT r{};
    GetWindowRect(w->get_hwnd(), &r);
    SIZE client = client_size(w->get_hwnd());
    EXPECT_EQ((std::array{client.cx, client.cy}), (std::array{LONG(200), LONG(100)})) << c.name;
    switch (c.code) {
      case 3: EXPECT_EQ((std::array{r.right, r.bottom}), (std::array{p.right, p.bottom})) << c.name; break;
      case 7: EXPECT_EQ((std::array{r.left, r.top}), (std::array{p.left, p.top})) << c.name; break;
      case 5:
        EXPECT_EQ((std::array{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2}),
                  (std::array{(p.left + p.right) / 2, (p.top + p.bottom) / 2}))
            << c.name;
        break;
      default:
        EXPECT_EQ(r.right, p.right) << c.name;
        EXPECT_EQ(r.bottom, 1040) << c.name << ": the work area's bottom";
    }
  }
}

// "window-frame" names the frame the window gets: the system's, as wide as the monitor's
// resolution makes it, or one the document draws, where the whole window is client area at
// once, not at the next move.
TEST_F(WindowSetup, TheRootsFrameKind) {
  add_dense_monitor();
  constexpr gool::rect system_96{8, 31, 8, 8}, system_144{12, 47, 12, 12}, none{0, 0, 0, 0};
  struct {
    const char* value;
    int mode;
    bool caption;
    gool::rect frame_96, frame_144;
  } cases[] = {{"default", 0, true, system_96, system_144},
               {"transparent", 1, false, none, none},
               {"solid", 2, false, none, none},
               {"solid-with-shadow", 3, false, none, none},
               {"extended", 4, true, none, none},
               {"sideways", 0, true, system_96, system_144}};
  for (const setup_monitor& m : setup_monitors)
    for (const auto& c : cases) {
      std::string name = std::string(m.name) + ": " + c.value;
      auto w = loading_on(m, std::string("window-frame=") + c.value);
      EXPECT_EQ(w->get_window_controls_mode(), c.mode) << name;
      EXPECT_EQ((GetWindowLongW(w->get_hwnd(), GWL_STYLE) & WS_CAPTION) == WS_CAPTION, c.caption) << name;
      ASSERT_EQ(w->get_resolution().x, m.dpi) << name;
      EXPECT_EQ(frame_around_client(w->get_hwnd()), m.dpi == 96 ? c.frame_96 : c.frame_144) << name;
    }
}

// "window-corners" becomes the window's corner preference from build 22621 on; on 22000, which
// knows the preference, the engine leaves the corners as they are. Each window starts with
// other corners than its row asks for, as an earlier document may have left them.
TEST_F(WindowSetup, TheRootsCornersOnBuildsWithAndWithoutThem) {
  struct {
    DWORD build;
    const char* value;
    DWORD before, after;  // the preference the system keeps
  } cases[] = {
      {22621, "default", DWMWCP_ROUND, DWMWCP_DEFAULT},
      {22621, "not-round", DWMWCP_ROUND, DWMWCP_DONOTROUND},
      {22621, "round-small", DWMWCP_ROUND, DWMWCP_ROUNDSMALL},
      {22621, "round", DWMWCP_DONOTROUND, DWMWCP_ROUND},
      {22621, "inherit", DWMWCP_ROUND, DWMWCP_DEFAULT},
      {22621, "squarish", DWMWCP_ROUND, DWMWCP_ROUND},
      {22000, "round", DWMWCP_DONOTROUND, DWMWCP_DONOTROUND},
      {22000, "not-round", DWMWCP_ROUND, DWMWCP_ROUND},
  };
  for (const auto& c : cases) {
    winapi_testing::set_version(10, 0, c.build);
    tool::forget_os_version();
    std::string name = "build " + std::to_string(c.build) + ": " + c.value;
    auto w = loading(std::string("window-corners=") + c.value, "", [&c](d2d::frame_window& w) {
      EXPECT_EQ(DwmSetWindowAttribute(w.get_hwnd(), DWMWA_WINDOW_CORNER_PREFERENCE, &c.before, sizeof c.before), S_OK);
    });
    EXPECT_EQ(winapi_testing::dwm_window_state(w->get_hwnd()).corners, c.after) << name;
  }
}

// Sizes in dip and percentages where the monitor reports no resolution, an absurd one, or has
// no work area at all: the client area stays within what a window can measure.
TEST_F(WindowSetup, SizesOnAbsurdMonitorsStayWithinAWindowsReach) {
  struct {
    const char* name;
    UINT dpi;
    RECT work;
  } monitors[] = {{"DPI 0", 0, {-2560, -1440, 0, -40}}, {"DPI 10,000", 10000, {-2560, -1440, 0, -40}},
                  {"empty work area", 96, {-2560, -1440, -2560, -1440}}};
  const char* attributes[] = {"window-width=400dip window-height=300dip window-alignment=5",
                              "window-width=100% window-height=100% window-alignment=-3",
                              "window-min-width=50% window-min-height=50% window-max-width=1e9dip window-max-height=1e9dip"};
  for (const auto& m : monitors)
    for (const char* a : attributes) {
      winapi_testing::reset_monitors();
      winapi_testing::add_monitor({-2560, -1440, 0, 0}, m.work, m.dpi);
      auto w = make_frame();
      HWND hwnd = w->get_hwnd();
      ASSERT_TRUE(hwnd);
      ShowWindow(hwnd, SW_SHOW);
      w->set_window_rect({-2000, -1000, -1800, -900}, true);
      ASSERT_TRUE(w->load_url((std::string("data:text/html,<html ") + a + "><body></body></html>").c_str()));
      pump();
      SIZE client = client_size(hwnd);
      EXPECT_TRUE(client.cx >= 0 && client.cx <= html::max_window_length) << m.name << ": " << a;
      EXPECT_TRUE(client.cy >= 0 && client.cy <= html::max_window_length) << m.name << ": " << a;
      MINMAXINFO info{};
      SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
      EXPECT_GE(info.ptMaxTrackSize.x, info.ptMinTrackSize.x) << m.name << ": " << a;
    }
}

// The same root attributes on the 96 DPI primary monitor and on a 2560 x 1440 monitor at 144
// DPI at negative coordinates: lengths in px, dip and percentages of the monitor's work area,
// and every alignment, which places the outer rectangle on the work area (no parent view: the
// negative codes take the work area as their reference too).
TEST_F(WindowSetup, RootSizesAndAlignmentsOnEitherMonitor) {
  add_dense_monitor();
  struct size_row {
    const char* attributes;
    SIZE at_96, at_144;
  } sizes[] = {
      {"window-width=400px window-height=300px", {400, 300}, {600, 450}},
      {"window-width=400dip window-height=300dip", {400, 300}, {600, 450}},
      {"window-width=50% window-height=25%", {960, 260}, {1280, 350}},
  };
  // Every size without alignment and centred; every alignment with the first size.
  std::vector<std::pair<const size_row*, int>> cases;
  for (const size_row& s : sizes) cases.insert(cases.end(), {{&s, 0}, {&s, 5}});
  for (int alignment = -9; alignment <= 9; ++alignment)
    if (alignment != 0 && alignment != 5) cases.push_back({&sizes[0], alignment});
  for (const setup_monitor& m : setup_monitors)
    for (auto [size, alignment] : cases) {
      const size_row& s = *size;
      std::string attributes = s.attributes;
      if (alignment != 0) attributes += " window-alignment=" + std::to_string(alignment);
      std::string name = std::string(m.name) + ": " + attributes;
      auto w = make_frame();
      HWND hwnd = w->get_hwnd();
      ASSERT_TRUE(hwnd);
      ShowWindow(hwnd, SW_SHOW);
      w->set_window_rect(m.client, true);
      pump();
      ASSERT_TRUE(w->load_url(("data:text/html,<html " + attributes + "><body></body></html>").c_str()));
      pump();
      EXPECT_EQ(w->get_work_area(), m.work) << name;
      SIZE client = client_size(hwnd), expected = m.work.left < 0 ? s.at_144 : s.at_96;
      EXPECT_EQ((std::array{client.cx, client.cy}), (std::array{expected.cx, expected.cy})) << name;
      RECT r{};
      GetWindowRect(hwnd, &r);
      if (alignment == 0) {
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        EXPECT_EQ((std::array{origin.x, origin.y}), (std::array{m.client.left, m.client.top})) << name;
        continue;
      }
      int code = alignment < 0 ? -alignment : alignment, column = (code - 1) % 3, row = (code - 1) / 3;
      int width = r.right - r.left, height = r.bottom - r.top;
      int left = column == 0 ? m.work.left : column == 1 ? (m.work.left + m.work.right) / 2 - width / 2 : m.work.right - width;
      int top = row == 2 ? m.work.top : row == 1 ? (m.work.top + m.work.bottom) / 2 - height / 2 : m.work.bottom - height;
      EXPECT_EQ((std::array{r.left, r.top}), (std::array{LONG(left), LONG(top)})) << name;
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
