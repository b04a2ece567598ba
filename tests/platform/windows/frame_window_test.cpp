// Frame windows of the Direct2D back end on the null display: creation, the first rectangle,
// painting into the backing image, lost and failing targets, closing and quitting.
#include <algorithm>
#include <atomic>
#include <thread>

#include "gool/bitmap.h"
#include "html/view/current_view.h"
#include "platform/windows/dispatcher.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Drives frame windows through real window messages and checks the native window, the view tied to
// it and the pixels in its backing image. The painting tests share a pattern: show the window,
// fill the backing image with a colour the page does not have, cause an update and read pixels
// back, where white means the frame was painted and the fill colour means it was not. The closing
// and creation tests look at whether the native window exists and whether a view can still be
// found from it.
class FrameWindow : public WindowFixture {};

// Refuses every close request, so WM_CLOSE must leave its window standing.
class refusing_frame : public d2d::frame_window {
public:
  using d2d::frame_window::frame_window;
  bool on_close_request(html::element*, int) override { return false; }
};

// The backing image after a paint of the whole client area.
winapi_testing::window_pixels painted(HWND hwnd) {
  // UpdateWindow sends WM_PAINT directly instead of waiting for the message loop, so the image can
  // be read as soon as it returns.
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
  return winapi_testing::backing_image(hwnd);
}

// Fills the backing image with one colour, so that a later paint shows where it drew.
void fill_backing(HWND hwnd, uint32_t color) {
  // The current image is read only for its size, so that the fill matches it; colours are written
  // alpha first, so 0xFF00FF00 is opaque green.
  winapi_testing::window_pixels now = winapi_testing::backing_image(hwnd);
  std::vector<uint32_t> frame(size_t(now.width) * size_t(now.height), color);
  winapi_testing::present_frame(hwnd, frame, now.width, now.height);
}

TEST_F(FrameWindow, OpensWithItsViewOnTheWorkArea) {
  html::window_params params;
  params.kind = 5;
  params.style = WS_OVERLAPPEDWINDOW;
  tool::handle<d2d::frame_window> w(new d2d::frame_window(params));
  ASSERT_TRUE(w->create_window());
  HWND hwnd = w->get_hwnd();
  windows.push_back(hwnd);
  // The cast brings both sides to the same base type, so the comparison is about the same object.
  EXPECT_EQ(html::view::from_hwnd(hwnd).ptr(), static_cast<html::view*>(w.ptr()));
  WCHAR name[32] = {};
  GetClassNameW(hwnd, name, 32);
  EXPECT_EQ(std::u16string(name), u"Z-QUORN-FRAME");
  // Without a size: half the work area, centred in it.
  gool::rect work = w->get_work_area();
  RECT r{};
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.right - r.left, work.width() / 2);
  EXPECT_EQ(r.bottom - r.top, work.height() / 2);
  // Half the width centred puts the left edge a quarter of the width before the middle: on a work
  // area from 0 to 1920 the window is 960 wide and starts at 480.
  EXPECT_EQ(r.left, (work.left + work.right) / 2 - work.width() / 4);
  ASSERT_NE(w->get_graphics(), nullptr);
  // Without reported hardware the software back end is expected; the hardware test below gets the
  // other name.
  EXPECT_EQ(std::string(w->get_graphics_backend_name()), "direct2d-warp");
}

TEST_F(FrameWindow, PaintPresentsTheBackgroundAndValidates) {
  auto w = make_frame(120, 80);
  HWND hwnd = w->get_hwnd();
  ShowWindow(hwnd, SW_SHOW);
  fill_backing(hwnd, 0xFF0000FF);
  winapi_testing::window_pixels image = painted(hwnd);
  ASSERT_EQ(image.width, 120);
  ASSERT_EQ(image.height, 80);
  // Two of the points are opposite corners, with 119,79 the last pixel of a 120 by 80 image, so a
  // paint that falls short at an edge is noticed.
  for (auto [x, y] : {std::pair{0, 0}, {119, 79}, {60, 40}}) EXPECT_EQ(image.at(x, y), 0xFFFFFFFFu) << x << "," << y;
  // No update region may remain, because Windows would keep sending WM_PAINT for it.
  EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
}

TEST_F(FrameWindow, NoPaintValidatesWithoutPainting) {
  auto w = make_frame();
  HWND hwnd = w->get_hwnd();
  EXPECT_FALSE(w->render_to_window({}));  // hidden: refused
  ShowWindow(hwnd, SW_SHOW);
  painted(hwnd);
  fill_backing(hwnd, 0xFF00FF00);
  // Set after a normal paint, so the green that stays afterwards is due to this switch and not to
  // a window that could not paint yet.
  w->no_paint = 1;
  EXPECT_EQ(painted(hwnd).at(5, 5), 0xFF00FF00u);
  EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
}

TEST_F(FrameWindow, LostTargetRepaintsEverythingOnANewSurface) {
  auto w = make_frame(100, 60);
  HWND hwnd = w->get_hwnd();
  ShowWindow(hwnd, SW_SHOW);
  painted(hwnd);
  // Held, so that the new surface cannot take the old one's address.
  tool::handle<d2d::window_graphics> first(w->get_graphics());
  fill_backing(hwnd, 0xFF00FF00);
  // Arms a failure for the next end of drawing only. This error means the target and its resources
  // are lost, so whatever the old surface held cannot be counted on.
  winapi_testing::fail_next_end_draw(D2DERR_RECREATE_TARGET);
  // Only this corner is invalidated, which makes the pixel at 90,50 the proof that recovery
  // widened the repaint to the whole client area.
  RECT corner{0, 0, 10, 10};
  InvalidateRect(hwnd, &corner, FALSE);
  UpdateWindow(hwnd);
  EXPECT_NE(w->get_graphics(), first.ptr());
  winapi_testing::window_pixels image = winapi_testing::backing_image(hwnd);
  EXPECT_EQ(image.at(5, 5), 0xFFFFFFFFu);
  EXPECT_EQ(image.at(90, 50), 0xFFFFFFFFu);  // outside the invalidated corner: repainted too
}

TEST_F(FrameWindow, HardwareFailureStepsDownToWarp) {
  // Reported before the frame is made, so that it starts on the hardware back end.
  winapi_testing::report_hardware_direct2d(true);
  auto w = make_frame(100, 60);
  HWND hwnd = w->get_hwnd();
  ShowWindow(hwnd, SW_SHOW);
  painted(hwnd);
  EXPECT_EQ(std::string(w->get_graphics_backend_name()), "direct2d");
  fill_backing(hwnd, 0xFF00FF00);
  // A general failure, not a lost target: the same update must switch to software and still
  // deliver the frame, so one call to painted shows both the new name and white pixels.
  winapi_testing::fail_next_end_draw(E_FAIL);
  winapi_testing::window_pixels image = painted(hwnd);
  EXPECT_EQ(std::string(w->get_graphics_backend_name()), "direct2d-warp");
  EXPECT_EQ(image.at(50, 30), 0xFFFFFFFFu);
}

TEST_F(FrameWindow, FailedSoftwarePaintAsksAgainFromTheNextIdlePass) {
  auto w = make_frame(100, 60);
  HWND hwnd = w->get_hwnd();
  ShowWindow(hwnd, SW_SHOW);
  painted(hwnd);
  fill_backing(hwnd, 0xFF00FF00);
  // The frame already draws in software, so there is no lower back end to step down to and the
  // failed frame must not reach the backing image.
  winapi_testing::fail_next_end_draw(E_FAIL);
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
  EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));  // validated, not repainted at once
  EXPECT_EQ(winapi_testing::backing_image(hwnd).at(50, 30), 0xFF00FF00u);
  // Handles waiting messages without moving the clock; a repaint here would mean that a failing
  // paint can keep the loop busy.
  pump();
  EXPECT_EQ(winapi_testing::backing_image(hwnd).at(50, 30), 0xFF00FF00u);  // no spin
  // Once the wakeup delay has passed, the idle pass asks for the paint again, and with the failure
  // used up it succeeds.
  advance(window::wakeup_delay_ms);
  EXPECT_EQ(winapi_testing::backing_image(hwnd).at(50, 30), 0xFFFFFFFFu);
}

TEST_F(FrameWindow, RefusedCloseKeepsTheWindow) {
  auto kept = make_frame<refusing_frame>();
  SendMessageW(kept->get_hwnd(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(kept->get_hwnd()));
  auto closed = make_frame();
  HWND hwnd = closed->get_hwnd();
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  // The handle keeps the frame object alive after its native window is gone, so the object must
  // have dropped the window and the window must no longer lead to a view.
  EXPECT_EQ(closed->get_hwnd(), nullptr);
  EXPECT_FALSE(html::view::from_hwnd(hwnd));
}

TEST_F(FrameWindow, QuitOnDestroyEndsTheLoop) {
  auto w = make_frame();
  w->set_quit_on_destroy(true);
  // Posted rather than sent, so the close is handled inside the loop that it has to end.
  PostMessageW(w->get_hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(app->run_message_loop(), 0);
  // The frame no longer knows its window by now, so the handle is taken from the fixture's list.
  EXPECT_FALSE(IsWindow(windows.back()));
}

// Closes the window from inside its own creation: the first WM_SIZE sends WM_CLOSE before
// create_window has returned. Leaving handled at 0 lets each message continue to its normal
// handling.
LRESULT frame_closing_host(HWND hwnd, UINT message, WPARAM, LPARAM, void* param, int* handled) {
  auto* seen = static_cast<std::vector<UINT>*>(param);
  seen->push_back(message);
  // The limit of 64 noted messages keeps repeated size messages from sending closes without end.
  if (message == WM_SIZE && seen->size() < 64) SendMessageW(hwnd, WM_CLOSE, 0, 0);
  *handled = 0;
  return 0;
}

TEST_F(FrameWindow, CloseDuringCreationStopsItsSetUp) {
  std::vector<UINT> seen;
  html::window_params params;
  params.kind = 5;
  params.style = WS_OVERLAPPEDWINDOW;
  params.host_proc = frame_closing_host;
  params.host_param = &seen;
  params.url = "data:text/html,<p>never</p>";
  tool::handle<d2d::frame_window> w(new d2d::frame_window(params));
  // Creation reports failure although the native window still exists: the close is only noted in
  // close_requested, and the set-up that would load the url is skipped.
  EXPECT_FALSE(w->create_window());
  HWND hwnd = w->get_hwnd();  // attached by WM_CREATE
  ASSERT_NE(hwnd, nullptr);
  windows.push_back(hwnd);
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_TRUE(w->close_requested);
  EXPECT_EQ(w->get_document(), nullptr);  // the creation parameters were not applied
  // Confirms that the close really arrived, so the failed creation is not put down to something
  // else.
  EXPECT_NE(std::find(seen.begin(), seen.end(), UINT(WM_CLOSE)), seen.end());
}

TEST_F(FrameWindow, ChildClassGetsItsViewThroughTheDispatcher) {
  auto frame = make_frame();
  // Only the class name is given and no view is passed, so the view found below must have been
  // made while the window was created.
  HWND child = CreateWindowExW(0, child_class_name, u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 40, frame->get_hwnd(),
                               nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  tool::handle<html::view> v = html::view::from_hwnd(child);
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->is_child_window());
  EXPECT_EQ(v->get_parent_view(), static_cast<html::view*>(frame.ptr()));
  EXPECT_NE(dynamic_cast<d2d::window*>(v.ptr()), nullptr);
  DestroyWindow(child);
  // The local handle still holds the view, so this checks that the link from the window is cut,
  // not merely that the object is gone.
  EXPECT_FALSE(html::view::from_hwnd(child));
}

TEST_F(FrameWindow, WhoisAnswersOnlyItsOwnThread) {
  auto w = make_frame();
  HWND hwnd = w->get_hwnd();
  // A marker that is not a real element; finding null afterwards proves that the answer slot was
  // written.
  html::element* shown = reinterpret_cast<html::element*>(1);
  EXPECT_EQ(SendMessageW(hwnd, messages().whois, 0, reinterpret_cast<LPARAM>(&shown)), whois_answer);
  EXPECT_EQ(shown, nullptr);  // no document yet
  EXPECT_EQ(SendMessageW(hwnd, messages().whois, 0, 0), whois_answer);
  // Neither expected answer is -1, so the loop below can use it to mean not answered yet.
  std::atomic<LRESULT> from_other{-1};
  std::thread other([&] { from_other = SendMessageW(hwnd, messages().whois, 0, 0); });
  // A message sent from another thread waits until the window's own thread takes messages, so this
  // thread has to pump; joining at once would leave both waiting for each other.
  while (from_other == -1) {
    pump();
    std::this_thread::yield();
  }
  other.join();
  EXPECT_EQ(from_other.load(), 0);
}

// Paints a bitmap at the client origin, through whatever copy the surface has of it.
class bitmap_painting_frame : public d2d::frame_window {
public:
  using d2d::frame_window::frame_window;
  // Draws nothing until a bitmap is set, and never fills the background itself, so white around
  // the bitmap comes from the window's normal painting.
  void paint(html::element*, bool) override {
    if (shown) current_graphics->draw_image_at_int(shown.ptr(), {0, 0});
  }
  tool::handle<gool::bitmap> shown;
};

TEST_F(FrameWindow, BitmapGraphicsDrawsOnTheWindowsDevice) {
  auto w = make_frame<bitmap_painting_frame>(100, 60);
  HWND hwnd = w->get_hwnd();
  ShowWindow(hwnd, SW_SHOW);
  tool::handle<gool::bitmap> b(new gool::bitmap({20, 10}, true, true));
  {
    // The bitmap's graphics are created for the current view's device, so the scope must surround
    // the call; without one the last check of this test gets no graphics.
    html::current_view_scope current(w.ptr());
    tool::handle<gool::graphics> g = app->create_bitmap_graphics(0, b.ptr(), 0xFFFF0000);
    ASSERT_TRUE(g);
    // Covers the right half, x from 10 to 20, over the red start, so later reads can tell the
    // start colour from the drawing.
    g->fill_rect_color({10, 0, 20, 10}, 0xFF0000FF);
  }
  // Alpha is still 0 in the bitmap's own memory, so the red and blue seen later cannot have come
  // from there.
  EXPECT_EQ(b->pixels()[0] >> 24, 0u);  // the result stays on the device
  {
    html::current_view_scope current(w.ptr());
    tool::handle<gool::graphics> g = app->create_bitmap_graphics(0, b.ptr(), 0);
    ASSERT_TRUE(g);  // continues from the first result
  }
  w->shown = b;
  winapi_testing::window_pixels image = painted(hwnd);
  // Red here also shows that the second graphics, opened with colour 0 and without drawing, did
  // not wipe the first result.
  EXPECT_EQ(image.at(2, 2), 0xFFFF0000u);
  EXPECT_EQ(image.at(15, 5), 0xFF0000FFu);
  EXPECT_EQ(image.at(50, 30), 0xFFFFFFFFu);
  EXPECT_FALSE(app->create_bitmap_graphics(0, b.ptr(), 0));  // no current view
}

}  // namespace
}  // namespace mswin::testing

namespace mswin::testing {
namespace {

// A native window the system refuses (a child window without a parent) is told in an error
// box with the system's text for its error, and no window is made.
TEST_F(FrameWindow, ARefusedNativeWindowIsToldWithTheSystemsText) {
  winapi_testing::clear_message_boxes();
  // The answer is scripted beforehand because a message box does not return until it is answered.
  winapi_testing::script_message_box_answer(IDOK);
  html::window_params params(4);
  params.url = "data:text/html,<p>child</p>";
  tool::handle<html::view> made;
  EXPECT_FALSE(app->create_frame_window(made, params));
  EXPECT_FALSE(made);
  std::vector<winapi_testing::message_box> boxes = winapi_testing::message_boxes();
  // Exactly one box is wanted, and the checks below index it.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Error");
  EXPECT_EQ(boxes[0].text, u"CreateWindowEx failed with error 1406: Cannot create a top-level child window.");
  // Only the icon bits are compared, leaving the choice of buttons open.
  EXPECT_EQ(boxes[0].type & MB_ICONERROR, UINT(MB_ICONERROR));
}

}  // namespace
}  // namespace mswin::testing
