// Window geometry and screens on virtual monitors at 96, 120, 144 and 192 dpi: "move",
// "moveTo" and "box" in device, device-independent and CSS pixels, both "screenBox" forms (the
// snapshot against the screen's image), the size limits and "aspectRatio".
#include <winapi_testing.h>

#include <string>
#include <vector>

#include "xdomjs/modules/window_script_fixture.h"

namespace {

// "ratio" is the exact text script should give for devicePixelRatio, that is dpi / 96: 120 gives
// "1.25".
struct monitor_case {
  RECT area;
  UINT dpi;
  const char* ratio;
};
// Side by side, each with a 40-pixel task bar; monitor 0 is the primary 1920 x 1080 at 96.
constexpr monitor_case monitors[] = {
    {{0, 0, 1920, 1080}, 96, "1"},
    {{1920, 0, 3840, 1080}, 120, "1.25"},
    {{3840, 0, 5760, 1080}, 144, "1.5"},
    {{5760, 0, 9600, 2160}, 192, "2"},
};

// Keeps the rectangles the window is asked to take.
class recording_frame : public d2d::frame_window {
public:
  using d2d::frame_window::frame_window;
  using d2d::frame_window::set_window_rect;
  // The rectangle is kept before the base class acts on it, so a test can tell what was asked for
  // from what the window ended up with. The using declaration above keeps base overloads of this
  // name visible, which the override would otherwise hide.
  bool set_window_rect(const gool::rect& place, bool client) override {
    asked.push_back(place);
    return d2d::frame_window::set_window_rect(place, client);
  }
  std::vector<gool::rect> asked;
};

class WindowGeometry : public WindowScriptFixture {
protected:
  void SetUp() override {
    winapi_testing::reset_monitors();
    // Monitor 0 starts at x = 0 and is skipped here; the tests take it to be present after the
    // reset. The other work areas end 40 pixels above the monitor's bottom, for example at 2120
    // for the 2160-pixel one.
    for (const monitor_case& m : monitors)
      if (m.area.left) winapi_testing::add_monitor(m.area, {m.area.left, 0, m.area.right, m.area.bottom - 40}, m.dpi);
    WindowScriptFixture::SetUp();
  }
  void TearDown() override {
    WindowScriptFixture::TearDown();
    winapi_testing::reset_monitors();
  }
  void open() { open_page("<html><body><script>var log = [];</script></body></html>", 300, 200); }
  // The whole window with its border, in device pixels on the virtual screen.
  RECT outer() {
    RECT r{};
    GetWindowRect(w->get_hwnd(), &r);
    return r;
  }
  // Gives left, top, width and height, not the right and bottom edges, in the form of a joined
  // 'xywh' box.
  static std::string text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
           std::to_string(r.bottom - r.top);
  }
};

TEST_F(WindowGeometry, MoveKeepsOrSetsTheSizeWithinTheTrackingLimit) {
  open_page<recording_frame>("<html><body><script>var log = [];</script></body></html>", 300, 200);
  // The cast is valid only because the page was opened with recording_frame as the window type.
  auto* frame = static_cast<recording_frame*>(w.ptr());
  RECT before = outer();
  EXPECT_EQ(eval("Window.this.move(100, 50)"), "true");
  EXPECT_EQ(text(outer()), "100,50," + std::to_string(before.right - before.left) + "," +
                               std::to_string(before.bottom - before.top));
  // The fifth argument makes the size that of the client area, so it is the client box that must
  // measure 320 by 240.
  EXPECT_EQ(eval("Window.this.move(10, 20, 320, 240, true); Window.this.box('dimension', 'client', 'screen', true).join()"),
            "320,240");
  // The size the window ends up with would not show who limited it, since the system has tracking
  // limits of its own. The recorded request proves that "move" already cut 1e9 down before asking.
  std::string largest = std::to_string(GetSystemMetrics(SM_CXMAXTRACK)) + "," + std::to_string(GetSystemMetrics(SM_CYMAXTRACK));
  EXPECT_EQ(eval("Window.this.move(0, 0, 1e9, 1e9); Window.this.box('dimension', 'border', 'screen', true).join()"), largest);
  ASSERT_FALSE(frame->asked.empty());
  EXPECT_EQ(frame->asked.back(), (gool::rect{0, 0, GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)}))
      << "the window is never asked for more";
  // Negative sizes end at the system's smallest tracking size instead of failing.
  std::string smallest = std::to_string(GetSystemMetrics(SM_CXMINTRACK)) + "," + std::to_string(GetSystemMetrics(SM_CYMINTRACK));
  EXPECT_EQ(eval("Window.this.move(0, 0, -5, -5); Window.this.box('dimension', 'border', 'screen', true).join()"), smallest);
  expect_cases({
      {"Window.this.move({valueOf() { throw 1 }})", "TypeError: int expected"},
      {"Window.this.moveTo(0, 'x')", "TypeError: number expected"},
      {"Window.this.moveTo(0, 10, 10, 1e300, 1e300)", "true"},
  });
  // The position gives way too: the window was asked to stand at 10,10 but starts at 0,0 so that
  // it fills the 1920 x 1040 left beside the task bar.
  EXPECT_EQ(text(outer()), "0,0,1920,1040") << "a huge moveTo is cut to the work area";
}

TEST_F(WindowGeometry, MoveToPlacesInEachMonitorsUnits) {
  open();
  for (size_t i = 0; i < std::size(monitors); ++i) {
    const monitor_case& m = monitors[i];
    SCOPED_TRACE("monitor " + std::to_string(i) + " at " + std::to_string(m.dpi));
    std::string n = std::to_string(i);
    EXPECT_EQ(eval(("Window.this.moveTo(" + n + ", 100, 50, 400, 300)").c_str()), "true");
    settle();
    // Integer division drops fractions. On monitor 1 at 120 dpi, x is 1920 + 125 = 2045, y is 62
    // (from 62.5), and 400 x 300 becomes 500 x 375.
    int x = int(m.area.left) + int(100 * m.dpi / 96), y = int(50 * m.dpi / 96);
    EXPECT_EQ(text(outer()), std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(400 * m.dpi / 96) + "," +
                                 std::to_string(300 * m.dpi / 96));
    // The monitor's origin is scaled together with the offset: 2045 * 96 / 120 = 1636.
    std::string css = std::to_string(x * 96 / int(m.dpi));
    // Scaled up and back in the same order as the window's own place, to keep the rounding loss:
    // at 120 dpi, 50 becomes 62 and then 49, so "100,49,400,300" is expected and not 50.
    std::string in_dips = std::to_string(100 * m.dpi / 96 * 96 / m.dpi) + "," + std::to_string(50 * m.dpi / 96 * 96 / m.dpi) +
                          ",400,300";
    // Computed in script so that fractions print exactly as script prints them: at 144 dpi, 1040 *
    // (96 / 144) is not a whole number.
    std::string work_height = eval(("String(" + std::to_string(m.area.bottom - 40) + " * (96 / " + std::to_string(m.dpi) + "))").c_str());
    // The strings behind the c_str() pointers are temporaries that live until this call ends, so
    // the pointers must not be kept beyond it.
    expect_cases({
        {"Window.this.screen === Window.this.monitor && Window.this.screen", n.c_str()},
        {"Window.this.box('xywh', 'border', 'monitor').join()", in_dips.c_str()},
        {"Window.this.box('left', 'border', 'screen')", css.c_str()},
        {"Window.this.box('left', 'border', 'screen', true)", std::to_string(x).c_str()},
        {"Window.this.screenBox('frame', 'left')", std::to_string(m.area.left).c_str()},
        {"Window.this.screenBox('frame', 'left', false)", std::to_string(m.area.left * 96 / LONG(m.dpi)).c_str()},
        {("Window.screenBox(" + n + ", 'workarea', 'height', false)").c_str(),
         work_height.c_str()},
        {("Window.screenBox(" + n + ", 'devicePixelRatio')").c_str(), m.ratio},
        {("Window.screenBox(" + n + ", 'isPrimary')").c_str(), i == 0 ? "true" : "false"},
    });
  }
  // Index 9 does not exist, and the answer is false, yet the window still moves.
  EXPECT_EQ(eval("Window.this.moveTo(9, 10, 10, 200, 100)"), "false");
  EXPECT_EQ(text(outer()), "10,10,200,100") << "an unknown monitor places on monitor 0";
}

TEST_F(WindowGeometry, BoxPartsAndRelatives) {
  open();
  eval("Window.this.move(200, 100)");
  POINT client{0, 0};
  ClientToScreen(w->get_hwnd(), &client);
  // Puts the cursor 30,40 inside the client area, so the default box reads 30,40 while the desktop
  // form reads the screen position.
  winapi_testing::set_cursor_pos({client.x + 30, client.y + 40});
  std::string cx = std::to_string(client.x + 30), cy = std::to_string(client.y + 40);
  // Boxes are relative to the client area by default, which makes the border start at negative
  // coordinates. "Window.screenBox" without a monitor number covers all monitors together, 9600 x
  // 2160, and an unknown number gives undefined, whereas an unknown option throws.
  expect_cases({
      {"var b = Window.this.box('rect', 'border'); b[0] < 0 && b[1] < 0", "true"},
      {"Window.this.box('rect', 'cursor').join()", "30,40,30,40"},
      {"Window.this.box('position', 'cursor', 'desktop', true).join()", (cx + "," + cy).c_str()},
      {"Window.this.box('rect', 'client').slice(0, 2).join()", "0,0"},
      {"Window.this.box('rect', 'nothing').join()", "0,0,0,0"},
      {"Window.screenBox('frame').join()", "0,0,9600,2160"},
      {"Window.screenBox(undefined, 'frame', 'width')", "9600"},
      {"Window.screenBox(7, 'frame')", "undefined"},
      {"Window.screenBox(0, 'bogus')", "TypeError: unknown option"},
      {"Window.this.screenBox('devicePixelRatio')", "TypeError: unknown option"},
      {"typeof Window.this.screenBox('device')", "string"},
  });
}

TEST_F(WindowGeometry, SizeLimitsAndAspectRatio) {
  open();
  // Each row starts from what the one before it set. A limit needs two non-zero parts: [5] clears
  // the earlier 200,100, and [800, 0] leaves no maximum. For the aspect ratio, null and NaN both
  // read back as null.
  expect_cases({
      {"Window.this.minSize.length", "0"},
      {"Window.this.minSize = [200, 100]; Window.this.minSize.join()", "200,100"},
      {"Window.this.minSize = [5]; Window.this.minSize.length", "0"},
      {"Window.this.maxSize = [800, 0]; Window.this.maxSize.length", "0"},
      {"Window.this.maxSize = [800, 600]; Window.this.maxSize.join()", "800,600"},
      {"Window.this.maxSize = 3", "TypeError: Array expected"},
      {"String(Window.this.aspectRatio)", "null"},
      {"Window.this.aspectRatio = 1.5; Window.this.aspectRatio", "1.5"},
      {"Window.this.aspectRatio = null; String(Window.this.aspectRatio)", "null"},
      {"Window.this.aspectRatio = NaN; String(Window.this.aspectRatio)", "null"},
  });
}

// The snapshot is what the screen shows; a remote document gets none.
TEST_F(WindowGeometry, SnapshotIsTheScreensPicture) {
  open();
  eval("Window.this.moveTo(1, 0, 0, 200, 100)");
  settle();
  // The point 2000,10 lies between 1920 and 3840, so this is monitor 1, where the window was just
  // placed.
  winapi_testing::window_pixels screen = winapi_testing::screen_image(MonitorFromPoint({2000, 10}, MONITOR_DEFAULTTONULL));
  ASSERT_GT(screen.width, 0);
  expect_cases({
      {"var s = Window.screenBox(1, 'snapshot'); [s.width, s.height].join()",
       (std::to_string(screen.width) + "," + std::to_string(screen.height)).c_str()},
      {"var t = Window.this.screenBox('snapshot'); t.width === s.width", "true"},
  });
  // At 1.25 the 200 x 100 window covers 250 x 125 pixels of the picture's top left corner, so the
  // first point falls on the window and the second outside it.
  for (POINT p : {POINT{50, 50}, POINT{1000, 500}}) {
    char hex[16];
    // The mask drops the top byte, leaving six hex digits to match the two-digit R, G and B values
    // joined by the script.
    snprintf(hex, sizeof hex, "%06x", screen.at(p.x, p.y) & 0xFFFFFF);
    std::string read = eval(("var c = s.colorAt(" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                             "); [c.R, c.G, c.B].map(v => v.toString(16).padStart(2, '0')).join('')")
                                .c_str());
    EXPECT_EQ(read, hex) << p.x << "," << p.y;
  }
  w->unload_document(true);
  open_page("<html><body><script>var log = [];</script></body></html>", 300, 200, "http://example.test/page.htm");
  expect_cases({
      {"String(Window.screenBox(0, 'snapshot'))", "null"},
      {"String(Window.this.screenBox('snapshot'))", "null"},
  });
}

}  // namespace
