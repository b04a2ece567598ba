// Virtual desktops in the window layer: the shell's services made on the first question and
// tried again while the shell refuses, a window's desktop and its id, and a desktop switch
// telling every view once.
#include "window_fixture.h"

namespace mswin::testing {
namespace {

class space_counting_frame : public d2d::frame_window {
public:
  using d2d::frame_window::frame_window;
  void on_space_change() override { ++space_changes; }
  int space_changes = 0;
};

class VirtualDesktops : public WindowFixture {
protected:
  void TearDown() override {
    winapi_testing::switch_virtual_desktop(0);
    winapi_testing::remove_virtual_desktop_service(false);
    WindowFixture::TearDown();
  }
};

TEST_F(VirtualDesktops, WithoutTheShellServiceNothingCanBeToldOnEveryCall) {
  auto w = make_frame(200, 100);
  winapi_testing::remove_virtual_desktop_service(true);
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(w->is_on_current_virtual_desktop(), 255) << call;
    EXPECT_TRUE(app->get_virtual_desktop_id(w->get_hwnd()).is_undefined()) << call;
  }
  winapi_testing::remove_virtual_desktop_service(false);
  EXPECT_EQ(w->is_on_current_virtual_desktop(), 1) << "made once the shell serves";
}

TEST_F(VirtualDesktops, ASwitchTellsEveryViewOnce) {
  auto a = make_frame<space_counting_frame>(200, 100);
  auto b = make_frame<space_counting_frame>(200, 100);
  EXPECT_EQ(a->is_on_current_virtual_desktop(), 1);
  EXPECT_EQ(winapi_testing::virtual_desktop_receiver_count(), 1);
  tool::ustring id = app->get_virtual_desktop_id(a->get_hwnd()).to_string();
  EXPECT_EQ(id.length(), 38u);
  EXPECT_EQ(id[0], u'{');

  winapi_testing::switch_virtual_desktop(1);
  EXPECT_EQ(a->space_changes, 1);
  EXPECT_EQ(b->space_changes, 1);
  EXPECT_EQ(a->is_on_current_virtual_desktop(), 0);
  winapi_testing::move_window_to_virtual_desktop(b->get_hwnd(), 1);
  EXPECT_EQ(b->is_on_current_virtual_desktop(), 1);
  EXPECT_NE(app->get_virtual_desktop_id(b->get_hwnd()).to_string(), id);
}

// What a window's first "spacechange" listener asks for: from then on switches reach the views.
TEST_F(VirtualDesktops, AWindowStartsTheNotificationsForEveryView) {
  auto a = make_frame<space_counting_frame>(200, 100);
  auto b = make_frame<space_counting_frame>(200, 100);
  EXPECT_EQ(winapi_testing::virtual_desktop_receiver_count(), 0);
  a->start_space_notifications();
  b->start_space_notifications();
  EXPECT_EQ(winapi_testing::virtual_desktop_receiver_count(), 1);
  winapi_testing::switch_virtual_desktop(1);
  EXPECT_EQ(a->space_changes, 1);
  EXPECT_EQ(b->space_changes, 1);
}

TEST_F(VirtualDesktops, TheApplicationUnregistersAtItsEnd) {
  auto w = make_frame(200, 100);
  w->is_on_current_virtual_desktop();
  EXPECT_EQ(winapi_testing::virtual_desktop_receiver_count(), 1);
  DestroyWindow(w->get_hwnd());
  w = nullptr;
  windows.clear();
  app = nullptr;
  application::release_instance();
  EXPECT_EQ(winapi_testing::virtual_desktop_receiver_count(), 0);
}

}  // namespace
}  // namespace mswin::testing
