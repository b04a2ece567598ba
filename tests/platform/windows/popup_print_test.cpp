// A Direct2D popup drawn into a foreign device context (WM_PRINTCLIENT): the root element at the
// context's origin over transparent white.
#include "gool/dib32.h"
#include "html/dom/document.h"
#include "platform/windows/d2d/popup.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

using PopupPrint = WindowFixture;

// The popup is shown through the frame's view, then its window's contents are drawn into a
// bitmap's device context instead of the screen, so single pixels can be read back. The same
// drawing is then asked for directly through print_client.
TEST_F(PopupPrint, DrawsTheRootIntoADeviceContext) {
  auto w = make_frame(300, 200);
  ShowWindow(w->get_hwnd(), SW_SHOW);
  ASSERT_TRUE(w->load_url(
      "data:text/html,<html style='margin:0;background:white'><body style='margin:0'>"
      "<div id=p style='position:popup;width:80px;height:30px;background:rgb(255,0,0);border-radius:10px'></div>"
      "<div style='height:100px'></div><div id=a style='width:50px;height:20px'></div></body></html>"));
  pump();
  html::element* p = w->get_document()->find_by_id(tool::wchars(u"p", 1));
  html::element* a = w->get_document()->find_by_id(tool::wchars(u"a", 1));
  html::popup_placement r;
  r.code = 2;
  ASSERT_TRUE(w->show_popup(p, a, r));
  pump();
  auto* popup = dynamic_cast<d2d::popup*>(w->find_popup(p));
  ASSERT_TRUE(popup);
  RECT client{};
  GetClientRect(popup->get_hwnd(), &client);
  // Keeps the middle of the popup clear of its 10px corners, so the two pixels read below lie on
  // different sides of the rounding.
  ASSERT_GT(client.right, 20);
  tool::handle<gool::dib32> dib(new gool::dib32(client.right, client.bottom));
  ASSERT_TRUE(dib->dc());
  SendMessageW(popup->get_hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib->dc()), PRF_CLIENT);
  // Reads one 32-bit pixel with the alpha in its top byte: opaque red is 0xFFFF0000, and outside
  // the rounded corner the alpha is 0.
  auto pixel = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(dib->bits())[y * dib->width() + x]; };
  EXPECT_EQ(pixel(client.right / 2, client.bottom / 2), 0xFFFF0000u);
  EXPECT_EQ(pixel(0, 0) >> 24, 0u) << "outside the rounded corner";
  EXPECT_TRUE(popup->print_client(dib->dc(), {}));
  EXPECT_TRUE(w->close_popup(p, false));
}

}  // namespace
}  // namespace mswin::testing
