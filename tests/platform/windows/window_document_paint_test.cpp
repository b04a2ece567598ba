// A document through the whole road to the screen in a frame window on the null display:
// markup, style, layout, the window's size and its WM_PAINT into the backing image, compared
// with a reference drawn with plain fills.
#include <algorithm>
#include <string>

#include "html/dom/document.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

class WindowDocumentPaint : public WindowFixture {
protected:
  // The backing image after a paint of the whole client area.
  static winapi_testing::window_pixels painted(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    return winapi_testing::backing_image(hwnd);
  }
  // A shown frame window of the client size with the page loaded.
  tool::handle<d2d::frame_window> showing(int width, int height, const char* url) {
    tool::handle<d2d::frame_window> w = make_frame(width, height);
    EXPECT_TRUE(w->get_hwnd());
    if (!w->get_hwnd()) return w;
    ShowWindow(w->get_hwnd(), SW_SHOW);
    EXPECT_TRUE(w->load_url(url));
    pump();
    return w;
  }
  static bool near_color(uint32_t a, uint32_t b, int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
  }
};

struct paint_fill {
  RECT r;
  uint32_t color;
};

TEST_F(WindowDocumentPaint, BoxesBorderRoundedCornerAndTextReachTheBackingImage) {
  auto w = showing(160, 100,
                   "data:text/html,<html style='margin:0;padding:0;background:white'><body style='margin:0;padding:0'>"
                   "<div style='width:60px;height:30px;background:red;border:5px solid blue'></div>"
                   "<div style='width:40px;height:40px;background:lime;border-bottom-right-radius:20px;"
                   "margin-left:80px'></div>"
                   "<p style='margin:0;height:20px;font:16px DejaVu Sans;color:blue'>Hello</p></body></html>");
  HWND hwnd = w->get_hwnd();
  ASSERT_TRUE(hwnd);
  winapi_testing::window_pixels image = painted(hwnd);
  ASSERT_EQ(image.width, 160);
  ASSERT_EQ(image.height, 100);
  // The reference: white, the bordered red box, the green box with its rounded corner left out
  // of the points compared, and the text line (y 80 to 100) checked by its ink below.
  std::vector<uint32_t> expected(160 * 100, 0xFFFFFFFFu);
  const paint_fill fills[] = {{{0, 0, 70, 40}, 0xFF0000FFu}, {{5, 5, 65, 35}, 0xFFFF0000u}, {{80, 40, 120, 80}, 0xFF00FF00u}};
  for (const paint_fill& f : fills)
    for (int y = f.r.top; y < f.r.bottom; ++y)
      for (int x = f.r.left; x < f.r.right; ++x) expected[size_t(y) * 160 + size_t(x)] = f.color;
  int differing = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 160; ++x) {
      // The rounded corner's square is checked by points below.
      if (x >= 100 && x < 120 && y >= 60 && y < 80) continue;
      if (!near_color(image.at(x, y), expected[size_t(y) * 160 + size_t(x)])) ++differing;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(near_color(image.at(118, 78), 0xFFFFFFFFu)) << std::hex << image.at(118, 78);
  EXPECT_TRUE(near_color(image.at(102, 62), 0xFF00FF00u)) << std::hex << image.at(102, 62);
  // The word: blue ink from the line's start, about five glyphs wide, inside its line.
  int left = 160, right = 0, top = 100, bottom = 0, off_colour = 0;
  for (int y = 80; y < 100; ++y)
    for (int x = 0; x < 160; ++x) {
      uint32_t c = image.at(x, y);
      if (near_color(c, 0xFFFFFFFFu, 40)) continue;
      left = std::min(left, x), right = std::max(right, x + 1), top = std::min(top, y), bottom = std::max(bottom, y + 1);
      if ((c & 0xFF) < ((c >> 16) & 0xFF) + 20) ++off_colour;
    }
  EXPECT_LT(left, 3);
  EXPECT_GT(right, 30);
  EXPECT_LT(right, 60);
  EXPECT_GE(top, 80);
  EXPECT_GT(bottom - top, 8);
  EXPECT_EQ(off_colour, 0);
}

TEST_F(WindowDocumentPaint, ResizingReachesTheDocument) {
  auto w = showing(100, 60,
                   "data:text/html,<html style='margin:0;padding:0;background:white'><body style='margin:0;padding:0'>"
                   "<div style='height:20px;background:blue'></div></body></html>");
  HWND hwnd = w->get_hwnd();
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(painted(hwnd).at(90, 10), 0xFF0000FFu);
  w->set_window_rect({50, 40, 250, 120}, true);
  pump();
  winapi_testing::window_pixels image = painted(hwnd);
  ASSERT_EQ(image.width, 200);
  EXPECT_EQ(image.at(190, 10), 0xFF0000FFu);
  EXPECT_EQ(image.at(190, 30), 0xFFFFFFFFu);
  const tool::value& width = w->get_media_vars().get(tool::ustring(u"width"));
  EXPECT_DOUBLE_EQ(width.get_double(), 200.0);
}

TEST_F(WindowDocumentPaint, ColourFunctionsInTheBackgroundShorthand) {
  auto w = showing(100, 40,
                   "data:text/html,<html style='margin:0;padding:0;background:rgb(255, 255, 255)'><head><style>"
                   "body { margin:0; padding:0 } div { width:20px; height:20px; float:left }"
                   "#a { background: rgb(255,0,0) } #b { background: rgb(0, 0, 255) } #c { background: rgba(0,255,0,1) }"
                   "</style></head><body><div id=a></div><div id=b></div><div id=c></div></body></html>");
  ASSERT_TRUE(w->get_hwnd());
  winapi_testing::window_pixels image = painted(w->get_hwnd());
  EXPECT_EQ(image.at(10, 10), 0xFFFF0000u);
  EXPECT_EQ(image.at(30, 10), 0xFF0000FFu);
  EXPECT_EQ(image.at(50, 10), 0xFF00FF00u);
  EXPECT_EQ(image.at(80, 30), 0xFFFFFFFFu);
}

// A parent that paints its left half red and its right half green, on WM_ERASEBKGND or, when
// it is told to leave erasing alone, on WM_PRINTCLIENT only.
struct see_through_parent {
  static inline bool erases = true;
  static inline int asked = 0;
  static void paint_halves(HWND hwnd, HDC dc) {
    RECT r;
    GetClientRect(hwnd, &r);
    RECT left = r, right = r;
    left.right = right.left = r.right / 2;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &left, red);
    FillRect(dc, &right, green);
    DeleteObject(red);
    DeleteObject(green);
  }
  static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_ERASEBKGND || message == WM_PRINTCLIENT) ++asked;
    if ((message == WM_ERASEBKGND && erases) || (message == WM_PRINTCLIENT && lparam == PRF_CLIENT)) {
      paint_halves(hwnd, reinterpret_cast<HDC>(wparam));
      return 1;
    }
    if (message == WM_ERASEBKGND) return 0;
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
};

TEST_F(WindowDocumentPaint, SeeThroughChildShowsItsParentBehindIt) {
  struct see_through_case {
    const char* name;
    const char* root_background;
    bool parent_erases;
    uint32_t left, right;  // pixels either side of the parent's middle
  } cases[] = {
      {"transparent root, parent erases", "transparent", true, 0xFFFF0000u, 0xFF00FF00u},
      {"transparent root, parent prints its client area", "transparent", false, 0xFFFF0000u, 0xFF00FF00u},
      {"half-transparent root", "rgba(0,0,255,0.5)", true, 0xFF7F007Fu, 0xFF007F7Fu},
      {"opaque root", "white", true, 0xFFFFFFFFu, 0xFFFFFFFFu},
  };
  for (const see_through_case& c : cases) {
    SCOPED_TRACE(c.name);
    see_through_parent::erases = c.parent_erases;
    HWND parent = make_plain_window(u"see-through-parent", see_through_parent::proc, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    {0, 0, 200, 100});
    ASSERT_NE(parent, nullptr);
    windows.push_back(parent);
    RECT client;
    GetClientRect(parent, &client);
    int middle = client.right / 2;
    // The child straddles the parent's middle: 20 pixels each side.
    HWND child = CreateWindowExW(0, child_class_name, u"", WS_CHILD | WS_VISIBLE, middle - 20, 10, 40, 30, parent,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    tool::handle<html::view> v = html::view::from_hwnd(child);
    ASSERT_TRUE(v);
    std::string url = std::string("data:text/html,<html style='margin:0;background:") + c.root_background +
                      "'><body style='margin:0'></body></html>";
    ASSERT_TRUE(v->load_url(url.c_str()));
    pump();
    see_through_parent::asked = 0;
    winapi_testing::window_pixels image = painted(child);
    ASSERT_EQ(image.width, 40);
    EXPECT_TRUE(near_color(image.at(5, 15), c.left, 3)) << std::hex << image.at(5, 15);
    EXPECT_TRUE(near_color(image.at(35, 15), c.right, 3)) << std::hex << image.at(35, 15);
    if (std::string(c.root_background) == "white") EXPECT_EQ(see_through_parent::asked, 0);
    DestroyWindow(parent);
  }
}

}  // namespace
}  // namespace mswin::testing
