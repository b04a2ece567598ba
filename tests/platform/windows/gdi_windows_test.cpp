// GDI+ windows and popups: the same page painted by a frame and a popup of each back end gives
// the same pixels (each channel within a tolerance, a small share of pixels at edges apart);
// layered renders, their refusals, and the frame class.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/windows/gdi/application.h"
#include "platform/windows/gdi/popup.h"
#include "platform/windows/gdi/window.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

constexpr const char* boxes_page =
    "data:text/html,<html style='margin:0;background:rgb(240,240,250)'><body style='margin:0'>"
    "<div style='margin:10px;width:120px;height:40px;background:rgb(200,30,30);border:3px solid navy'></div>"
    // What follows a clipped box and an inline picture is drawn as well.
    "<div style='margin:4px 10px;width:60px;height:8px;overflow:hidden;background:rgb(250,200,0)'>"
    "<div style='height:30px;background:rgb(0,0,0)'></div></div>"
    "<p style='margin:0 10px'><svg width=40 height=10><rect width=40 height=10 fill='rgb(0,150,0)'/></svg></p>"
    "<div style='margin:10px;width:90px;height:50px;border-radius:12px;"
    "background:linear-gradient(to right,rgb(0,120,0),rgb(250,250,0))'></div>"
    "<div style='margin:10px;width:60px;height:20px;background:rgba(0,0,255,0.5);outline:2px dashed black'></div>"
    "<div id=p style='position:popup;width:80px;height:30px;background:rgb(30,160,200);"
    "border:2px solid rgb(90,0,90);border-radius:6px'></div>"
    "<div id=a style='width:50px;height:20px'></div></body></html>";

// Paragraphs of several scripts and a popup with text, in the colour given.
std::string text_page(const char* color) {
  return std::string("data:text/html,<html style='margin:0;background:white'><body style='margin:6px;"
                     "font:16px DejaVu Sans;color:") +
         color +
         "'><p>The quick brown fox jumps over the lazy dog, twice: 1234567890.</p>"
         "<p dir=rtl>\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645</p>"
         "<p id=a><b>Bold</b> and <i>italic</i> \u05E9\u05DC\u05D5\u05DD \u6C49\u5B57</p>"
         "<div id=p style='position:popup;width:90px;height:30px;background:rgb(250,250,200)'>Popup text</div>"
         "</body></html>";
}

constexpr int window_channel_tolerance = 12;
constexpr double window_differing_share = 0.04;

bool near_pixel(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > window_channel_tolerance) return false;
  return true;
}

// The share of pixels beyond the tolerance; 1 when the sizes differ.
double differing(const winapi_testing::window_pixels& a, const winapi_testing::window_pixels& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 1;
  size_t n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += !near_pixel(a.pixels[i], b.pixels[i]);
  return double(n) / double(a.pixels.size());
}

bool uniform(const winapi_testing::window_pixels& p) {
  return std::all_of(p.pixels.begin(), p.pixels.end(), [&](uint32_t v) { return v == p.pixels.front(); });
}

// What the screen shows where the window is.
winapi_testing::window_pixels screen_part(HWND hwnd) {
  RECT box{};
  GetWindowRect(hwnd, &box);
  winapi_testing::window_pixels screen =
      winapi_testing::screen_image(MonitorFromPoint({box.left, box.top}, MONITOR_DEFAULTTOPRIMARY));
  winapi_testing::window_pixels out{int(box.right - box.left), int(box.bottom - box.top), {}};
  for (LONG y = box.top; y < box.bottom; ++y)
    for (LONG x = box.left; x < box.right; ++x) out.pixels.push_back(screen.at(x, y));
  return out;
}

std::u16string class_of(HWND hwnd) {
  WCHAR name[40] = {};
  GetClassNameW(hwnd, name, 40);
  return name;
}

class GdiWindows : public WindowFixture {
protected:
  struct pictures {
    winapi_testing::window_pixels frame, popup;
  };

  // Makes the back end's application (the switch, or the default one), shows the page in a
  // 300 x 200 frame of it with the popup, and reads both pictures.
  pictures paint_on(const char16_t* command_line, const std::string& page = boxes_page) {
    application* made = start(command_line);
    EXPECT_NE(made, nullptr);
    if (!made) return {};
    gool::rect client{50, 40, 350, 240};
    tool::handle<window> w = made->create_frame_window(frame_window_params(client, true));
    EXPECT_TRUE(w && w->get_hwnd());
    if (!w || !w->get_hwnd()) return {};
    windows.push_back(w->get_hwnd());
    w->set_window_rect(client, true);
    html::element* p = show_document_popup(*w, page.c_str());
    EXPECT_NE(p, nullptr);
    advance(50);
    UpdateWindow(w->get_hwnd());
    pictures out{winapi_testing::backing_image(w->get_hwnd()), {}};
    // A popup shows through UpdateLayeredWindow: its picture is read off the screen.
    if (auto* native = p ? dynamic_cast<mswin::popup*>(w->find_popup(p)) : nullptr)
      out.popup = screen_part(native->get_hwnd());
    last_class = class_of(w->get_hwnd());
    last_kind = made->backend_kind();
    w->close_popup(p, false);
    DestroyWindow(w->get_hwnd());
    pump();
    return out;
  }

  std::u16string last_class;
  int last_kind = 0;
};

TEST_F(GdiWindows, FramesAndPopupsPaintAsOnDirect2D) {
  pictures d2d = paint_on(u"velko.exe");
  EXPECT_EQ(last_class, u"Z-QUORN-FRAME");
  pictures gdi = paint_on(u"velko.exe trovex-gfx=gdi");
  EXPECT_EQ(last_class, u"Z-QUORN-FRAME-gdi+");
  EXPECT_EQ(last_kind, 1);
  ASSERT_FALSE(d2d.frame.pixels.empty());
  ASSERT_FALSE(d2d.popup.pixels.empty());
  // The pictures show the page, not a blank client area.
  EXPECT_FALSE(uniform(gdi.frame));
  EXPECT_FALSE(uniform(gdi.popup));
  EXPECT_LE(differing(d2d.frame, gdi.frame), window_differing_share);
  EXPECT_LE(differing(d2d.popup, gdi.popup), window_differing_share);
}

// The text shows, shaped by Uniscribe, in the pixels Direct2D gives it.
TEST_F(GdiWindows, TextPagesPaintAsOnDirect2D) {
  const std::string shown = text_page("rgb(20,20,60)");
  pictures d2d = paint_on(u"velko.exe", shown);
  pictures gdi = paint_on(u"velko.exe trovex-gfx=gdi", shown);
  pictures blank = paint_on(u"velko.exe trovex-gfx=gdi", text_page("transparent"));
  ASSERT_FALSE(d2d.frame.pixels.empty());
  ASSERT_FALSE(d2d.popup.pixels.empty());
  const double ink = differing(gdi.frame, blank.frame);
  EXPECT_GE(ink, 0.01);
  EXPECT_GE(differing(gdi.popup, blank.popup), 0.01);
  // Uniscribe places glyphs in whole pixels, Direct2D in fractions: a glyph may lie a pixel
  // aside, but the lines do not drift apart along their length.
  EXPECT_LE(differing(d2d.frame, gdi.frame), window_differing_share);
  EXPECT_LE(differing(d2d.popup, gdi.popup), window_differing_share);
}

TEST_F(GdiWindows, DialogsOfTheGdiPlusApplicationHaveItsFrameClass) {
  application* made = start(u"velko.exe trovex-gfx=gdi");
  ASSERT_NE(dynamic_cast<gdi::application*>(made), nullptr);
  struct dialog_case {
    const char* name;
    const char* url;
    bool made;
  } cases[] = {
      {"with a document", "data:text/html,<html style='background:rgb(10,200,20)'></html>", true},
      // A dialog without a document root closes at once.
      {"without one", "", false},
  };
  for (const dialog_case& c : cases) {
    SCOPED_TRACE(c.name);
    html::window_params params = frame_window_params({100, 100, 300, 250}, false);
    params.kind = 6;
    params.url = c.url;
    tool::handle<html::view> out;
    EXPECT_EQ(made->create_dialog_window(out, params), c.made);
    EXPECT_EQ(bool(out), c.made);
    if (!out) continue;
    windows.push_back(out->get_hwnd());
    EXPECT_EQ(class_of(out->get_hwnd()), u"Z-QUORN-FRAME-gdi+");
    EXPECT_NE(dynamic_cast<gdi::dialog_window*>(out.ptr()), nullptr);
  }
}

class GdiRenders : public GdiWindows {
protected:
  void SetUp() override {
    GdiWindows::SetUp();
    ASSERT_NE(dynamic_cast<gdi::application*>(start(u"velko.exe trovex-gfx=gdi")), nullptr);
  }
};

TEST_F(GdiRenders, AnEmptyRectanglePaintsTheWholeClientArea) {
  tool::handle<gdi::frame_window> w = make_frame<gdi::frame_window>(120, 80);
  ASSERT_TRUE(w->get_hwnd());
  ShowWindow(w->get_hwnd(), SW_SHOW);
  ASSERT_TRUE(w->load_url("data:text/html,<html style='background:rgb(10,200,20)'></html>"));
  pump();
  HDC dc = GetDC(w->get_hwnd());
  struct render_case {
    const char* name;
    gool::rect area;
    uint32_t corner;  // the bottom-right pixel after the render over black
  };
  const render_case cases[] = {
      {"the whole client area for an empty rectangle", {}, 0xFF0AC814},
      {"the rectangle only", {0, 0, 20, 20}, 0xFF000000},
  };
  for (const render_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> black(size_t(120 * 80), 0xFF000000);
    winapi_testing::present_frame(w->get_hwnd(), black, 120, 80);
    EXPECT_TRUE(w->render_to_dc(dc, c.area));
    winapi_testing::window_pixels shown = winapi_testing::backing_image(w->get_hwnd());
    EXPECT_EQ(shown.at(5, 5), 0xFF0AC814u);
    EXPECT_EQ(shown.at(119, 79), c.corner);
  }
  ReleaseDC(w->get_hwnd(), dc);
}

TEST_F(GdiRenders, LayeredRendersRefuseWithoutContent) {
  html::window_params params = frame_window_params({200, 100, 260, 140}, true);
  params.style = WS_POPUP;
  tool::handle<gdi::frame_window> w(new gdi::frame_window(params));
  ASSERT_TRUE(w->create_window());
  windows.push_back(w->get_hwnd());
  w->set_window_rect({200, 100, 260, 140}, true);
  w->set_layered_style(true);
  ShowWindow(w->get_hwnd(), SW_SHOWNOACTIVATE);
  HMONITOR monitor = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  uint32_t behind = winapi_testing::screen_image(monitor).at(230, 120);
  // No document, no root element: nothing is rendered.
  EXPECT_FALSE(w->render_layered());
  EXPECT_EQ(winapi_testing::screen_image(monitor).at(230, 120), behind);
  ASSERT_TRUE(w->load_url("data:text/html,<html style='background:rgb(200,0,0)'></html>"));
  pump();
  w->dirty_area = {1, 1, 5, 5};
  EXPECT_TRUE(w->render_layered());
  EXPECT_TRUE(w->dirty_area.is_empty());
  EXPECT_EQ(winapi_testing::screen_image(monitor).at(230, 120), 0xFFC80000u);
  // The picture is the whole window's, which keeps its size however often it renders.
  EXPECT_TRUE(w->render_layered());
  RECT box{};
  GetWindowRect(w->get_hwnd(), &box);
  EXPECT_EQ(box.right - box.left, 60);
  EXPECT_EQ(box.bottom - box.top, 40);

  tool::handle<gdi::popup> empty(new gdi::popup());
  // A popup that shows nothing, or has no size, never reaches UpdateLayeredWindow.
  EXPECT_FALSE(empty->render_layered());
}

}  // namespace
}  // namespace mswin::testing
