// Direct2D popups: a blur-behind value asks the system for its accent and paints the popup
// tint, which shows over what is behind the popup on the screen; WM_PRINTCLIENT draws the root
// element into a foreign device context over transparent white.
#include "gool/dib32.h"
#include "platform/windows/d2d/popup.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

class Direct2DPopups : public WindowFixture {
protected:
  // The popup of the document's element "p" in a new frame; null when it did not show.
  d2d::popup* popup_of(const char* document) {
    w = make_frame(300, 200);
    p = show_document_popup(*w, document);
    return p ? dynamic_cast<d2d::popup*>(w->find_popup(p)) : nullptr;
  }
  tool::handle<d2d::frame_window> w;
  html::element* p = nullptr;
};

TEST_F(Direct2DPopups, BackdropTintsShowOverWhatIsBehind) {
  d2d::popup* popup =
      popup_of("data:text/html,<html style='margin:0;background:rgb(100,100,100)'><body style='margin:0'>"
               "<div id=p style='position:popup;width:80px;height:30px'></div>"
               "<div style='height:100px'></div><div id=a style='width:50px;height:20px'></div></body></html>");
  ASSERT_TRUE(popup);
  // The element has no background of its own: only the tint is painted.
  popup->set_layered_style(false);
  HWND hwnd = popup->get_hwnd();
  RECT box{};
  GetWindowRect(hwnd, &box);
  POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  struct {
    int value;
    DWORD accent;
    int calls;
    int grey;  // on the screen over grey 100; -1 not read
  } steps[] = {
      {0x01, 3, 1, 202},   // light: 229 at alpha 200
      {0x01, 3, 1, 202},   // the same value again asks nothing
      {0x02, 3, 2, 47},    // dark: 36 at alpha 212 (windows use 232)
      {0x111, 3, 3, 209},  // ultra-light, from windows: 255 at alpha 179
      {0x12, 3, 4, 30},    // ultra-dark: 0 at alpha 179
      {0, 0, 5, -1},
  };
  for (const auto& s : steps) {
    popup->set_blur_behind(s.value);
    pump();
    auto state = winapi_testing::dwm_window_state(hwnd);
    EXPECT_EQ(state.accent, s.accent) << s.value;
    EXPECT_EQ(state.accent_calls, s.calls) << s.value;
    EXPECT_EQ(popup->get_blur_behind(), s.value);
    if (s.grey < 0) continue;
    uint32_t shown = winapi_testing::screen_image(MonitorFromPoint(middle, MONITOR_DEFAULTTOPRIMARY)).at(middle.x, middle.y);
    for (int shift = 0; shift < 24; shift += 8)
      EXPECT_NEAR(int(shown >> shift & 0xFF), s.grey, 2) << s.value << " " << std::hex << shown;
  }
  EXPECT_TRUE(w->close_popup(p, false));
}

TEST_F(Direct2DPopups, PrintClientDrawsTheRootIntoADeviceContext) {
  d2d::popup* popup = popup_of(
      "data:text/html,<html style='margin:0;background:white'><body style='margin:0'>"
      "<div id=p style='position:popup;width:80px;height:30px;background:rgb(255,0,0);border-radius:10px'></div>"
      "<div style='height:100px'></div><div id=a style='width:50px;height:20px'></div></body></html>");
  ASSERT_TRUE(popup);
  RECT client{};
  GetClientRect(popup->get_hwnd(), &client);
  ASSERT_GT(client.right, 20);
  tool::handle<gool::dib32> dib(new gool::dib32(client.right, client.bottom));
  ASSERT_TRUE(dib->dc());
  SendMessageW(popup->get_hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib->dc()), PRF_CLIENT);
  auto pixel = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(dib->bits())[y * dib->width() + x]; };
  EXPECT_EQ(pixel(client.right / 2, client.bottom / 2), 0xFFFF0000u);
  EXPECT_EQ(pixel(0, 0) >> 24, 0u) << "outside the rounded corner";
  EXPECT_TRUE(popup->print_client(dib->dc(), {}));
  EXPECT_TRUE(w->close_popup(p, false));
}

}  // namespace
}  // namespace mswin::testing
