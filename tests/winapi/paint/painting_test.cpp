// Painting: update regions and WM_PAINT, BeginPaint and erasing, device contexts of windows
// and their state, WM_PRINTCLIENT, and the backing images read as pixels.
#include <gtest/gtest.h>

#include "winapi/user/window_fixture.h"
#include "support/thread_cpu_time.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

class Painting : public WindowTest {
protected:
  // Pixels are 0xAARRGGBB, unlike a COLORREF, which keeps red in its lowest byte: RGB(255, 0, 0)
  // is 0x000000FF but reads back as 0xFFFF0000. A pixel nobody has painted is 0, transparent.
  static constexpr uint32_t white = 0xFFFFFFFF, red = 0xFFFF0000, blue = 0xFF0000FF, none = 0;
};

// A top-down 32-bit DIB section selected into a memory device context.
struct memory_image {
  int width;
  HBITMAP dib;
  HDC dc;
  void* bits = nullptr;
  memory_image(int w, int h) : width(w) {
    BITMAPINFO info{};
    // The negative height puts the top row first in memory, so row y starts at y * width. Rows of
    // 32-bit pixels need no padding, which pixel() relies on.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, dib);
  }
  ~memory_image() {
    // The context goes first, because a bitmap cannot be deleted while it is selected into one.
    DeleteDC(dc);
    DeleteObject(dib);
  }
  // Coordinates are not checked, so they must lie inside the image.
  uint32_t pixel(int x, int y) const { return static_cast<const uint32_t*>(bits)[y * width + x]; }
};

// Paints each WM_PAINT with the brush colour, recording the paint rectangle and fErase.
struct paint_recorder {
  std::vector<RECT> rects;
  std::vector<BOOL> erase;
  COLORREF color = RGB(255, 0, 0);
  void install() {
    // The handler captures this, so the recorder must outlive the messages it answers. Messages
    // other than WM_PAINT are left unanswered.
    set_answer([this](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m != WM_PAINT) return std::nullopt;
      PAINTSTRUCT ps;
      // BeginPaint sends the erase message if one is due and validates the update region. Without
      // it the window would stay invalid and WM_PAINT would keep coming.
      HDC dc = BeginPaint(h, &ps);
      rects.push_back(ps.rcPaint);
      erase.push_back(ps.fErase);
      HBRUSH brush = CreateSolidBrush(color);
      FillRect(dc, &ps.rcPaint, brush);
      DeleteObject(brush);
      EndPaint(h, &ps);
      return 0;
    });
  }
};

TEST_F(Painting, UpdateRegionsBecomeOneWmPaintThatValidatesThem) {
  HWND hwnd = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 100, 80});
  paint_recorder paint;
  paint.install();
  clear_log();
  pump();
  EXPECT_EQ(names(messages(hwnd)), "PAINT ERASEBKGND") << "showing invalidates everything, with erasing";
  RECT r1{10, 10, 20, 20}, r2{30, 5, 40, 15};
  InvalidateRect(hwnd, &r1, FALSE);
  InvalidateRect(hwnd, &r2, FALSE);
  RECT update;
  // FALSE asks for no erase. Reading the rectangle does not validate it, so the paint is still
  // due.
  EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
  clear_log();
  pump();
  EXPECT_EQ(names(messages(hwnd)), "PAINT") << "no erase asked";
  ASSERT_EQ(paint.rects.size(), 2u);
  // The single paint covers the bounds of both rectangles: x from 10 to 40 and y from 5 to 20.
  // Entry 0 is the full paint from showing the window.
  EXPECT_EQ(paint.rects[1].left, 10);
  EXPECT_EQ(paint.rects[1].top, 5);
  EXPECT_EQ(paint.rects[1].right, 40);
  EXPECT_EQ(paint.rects[1].bottom, 20);
  EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
  EXPECT_TRUE(pump().empty());
  DestroyWindow(hwnd);
}

TEST_F(Painting, ThousandsOfSmallInvalidationsAddUpCheaplyToTheirBounds) {
  HWND hwnd = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
  paint_recorder paint;
  paint.install();
  pump();
  // A checkerboard of one-pixel cells: no two touch, so none merge.
  double start = test_support::thread_cpu_seconds();
  // 100 rows of 200 cells make 20,000 calls. Columns run to x = 418 but the client area ends at
  // 400, so the last cell inside starts at 398 and ends at 399. The last row starts at 208 and
  // ends at 209.
  for (int y = 10; y < 210; y += 2)
    for (int x = 20; x < 420; x += 2) {
      RECT cell{x, y, x + 1, y + 1};
      InvalidateRect(hwnd, &cell, FALSE);
    }
  // Measures this thread's processor time, not the clock, so a busy machine does not fail the
  // test.
  EXPECT_LT(test_support::thread_cpu_seconds() - start, 1.0);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
  EXPECT_EQ(update.left, 20);
  EXPECT_EQ(update.top, 10);
  EXPECT_EQ(update.right, 399) << "cells outside the client area add nothing";
  EXPECT_EQ(update.bottom, 209);
  pump();
  ASSERT_EQ(paint.rects.size(), 2u);
  EXPECT_EQ(paint.rects[1].right, 399);
  EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
  DestroyWindow(hwnd);
}

TEST_F(Painting, ValidateUpdateWindowAndHiddenWindows) {
  HWND hwnd = make_window(WS_POPUP, {0, 0, 100, 80});
  InvalidateRect(hwnd, nullptr, TRUE);
  EXPECT_TRUE(pump().empty()) << "hidden windows are not painted";
  RECT left{0, 0, 50, 80};
  // The hidden window keeps its update region. Taking the left half out leaves x from 50 on.
  ValidateRect(hwnd, &left);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
  EXPECT_EQ(update.left, 50);
  ShowWindow(hwnd, SW_SHOWNA);
  clear_log();
  // No pump runs between showing the window and this call, so the logged messages can only come
  // from UpdateWindow itself.
  UpdateWindow(hwnd);
  EXPECT_EQ(names(messages(hwnd)), "PAINT ERASEBKGND") << "painted at once, not through the queue";
  clear_log();
  UpdateWindow(hwnd);
  EXPECT_EQ(names(messages(hwnd)), "") << "nothing left to paint";
  DestroyWindow(hwnd);
}

TEST_F(Painting, ErasingFillsWithTheClassBrushAndPixelsPersist) {
  HWND hwnd = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 60, 40});
  pump();
  auto image = winapi_testing::backing_image(hwnd);
  ASSERT_EQ(image.width, 60);
  EXPECT_EQ(image.at(0, 0), white);
  EXPECT_EQ(image.at(59, 39), white);
  HDC dc = GetDC(hwnd);
  RECT r{5, 5, 15, 10};
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  EXPECT_EQ(FillRect(dc, &r, brush), 1);
  EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
  // Widens the window from 60 to 80, so x from 60 to 79 is new and stays transparent until the
  // pump paints it.
  MoveWindow(hwnd, 0, 0, 80, 40, TRUE);
  image = winapi_testing::backing_image(hwnd);
  EXPECT_EQ(image.width, 80);
  EXPECT_EQ(image.at(5, 5), blue) << "kept across the resize";
  // Right and bottom edges are not filled: the rectangle ends at (15, 10), so (14, 9) is its last
  // blue pixel.
  EXPECT_EQ(image.at(14, 9), blue);
  EXPECT_EQ(image.at(15, 9), white);
  EXPECT_EQ(image.at(70, 0), none) << "the new strip waits for its paint";
  pump();
  EXPECT_EQ(winapi_testing::backing_image(hwnd).at(70, 0), white);
  DeleteObject(brush);
  DestroyWindow(hwnd);
}

TEST_F(Painting, DeviceContextStateOriginLayoutAndClip) {
  memory_image image(40, 20);
  HDC dc = image.dc;
  auto pixel = [&](int x, int y) { return image.pixel(x, y); };
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 40);
  // SaveDC returns the depth of the saved stack, which RestoreDC takes as a positive level. A
  // negative number counts back from the latest.
  EXPECT_EQ(SaveDC(dc), 1);
  POINT old;
  // Moves logical (10, 5) to device (0, 0), so the clip box starts at (10, 5) and the 2 by 2
  // rectangle below fills the image's corner.
  SetViewportOrgEx(dc, -10, -5, &old);
  GetClipBox(dc, &box);
  EXPECT_EQ(box.left, 10) << "logical coordinates";
  EXPECT_EQ(box.top, 5);
  RECT r{10, 5, 12, 7};
  FillRect(dc, &r, brush);
  EXPECT_EQ(pixel(0, 0), red);
  EXPECT_EQ(pixel(2, 0), 0u);
  EXPECT_EQ(SaveDC(dc), 2);
  EXPECT_EQ(SetLayout(dc, LAYOUT_RTL), 0u);
  // The same rectangle now counts from the right edge: device x 0 becomes 39 in an image 40 wide.
  FillRect(dc, &r, brush);
  EXPECT_EQ(pixel(39, 0), red) << "mirrored";
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetLayout(dc), 0u);
  // Level 1 is the state from before the origin moved. Restoring it also removes it, so the second
  // attempt below finds nothing.
  EXPECT_TRUE(RestoreDC(dc, 1));
  POINT now;
  GetViewportOrgEx(dc, &now);
  EXPECT_EQ(now.x, 0);
  EXPECT_FALSE(RestoreDC(dc, 1)) << "nothing saved any more";
  DeleteObject(brush);
}

TEST_F(Painting, PrintClientDrawsIntoAForeignContextAtItsOffset) {
  HWND parent = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  set_answer([&](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
    if (h != parent || m != WM_PRINTCLIENT) return std::nullopt;
    EXPECT_EQ(l, LPARAM(PRF_CLIENT));
    RECT r{20, 10, 40, 30};
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(reinterpret_cast<HDC>(w), &r, brush);
    DeleteObject(brush);
    return 0;
  });
  memory_image image(30, 30);
  SetViewportOrgEx(image.dc, -20, -10, nullptr);  // the image shows the parent from (20, 10)
  SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(image.dc), PRF_CLIENT);
  // The offset takes the rectangle from (20, 10)-(40, 30) to (0, 0)-(20, 20), which makes (19, 19)
  // the last red pixel.
  EXPECT_EQ(image.pixel(0, 0), red);
  EXPECT_EQ(image.pixel(19, 19), red);
  EXPECT_EQ(image.pixel(20, 20), 0u);
  DestroyWindow(parent);
}

TEST_F(Painting, MirroredWindowsPaintFromTheRight) {
  HWND hwnd = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 50, 20}, nullptr, WS_EX_LAYOUTRTL);
  pump();
  HDC dc = GetDC(hwnd);
  EXPECT_EQ(GetLayout(dc), DWORD(LAYOUT_RTL));
  RECT r{0, 0, 5, 5};
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  // Mirrored in a window 50 wide, x from 0 to 5 fills pixels 45 to 49.
  FillRect(dc, &r, brush);
  SetLayout(dc, 0);
  // A system colour index plus one stands for a brush here, and such a brush is not deleted. With
  // the layout back at 0, the same rectangle lands at the left edge.
  FillRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
  ReleaseDC(hwnd, dc);
  auto image = winapi_testing::backing_image(hwnd);
  EXPECT_EQ(image.at(49, 0), red);
  EXPECT_EQ(image.at(45, 4), red);
  EXPECT_EQ(image.at(44, 4), white);
  EXPECT_EQ(image.at(0, 0), 0xFF0078D7u) << "unmirrored, with the highlight colour";
  DeleteObject(brush);
  DestroyWindow(hwnd);
}

TEST_F(Painting, ChildrenAreComposedForPresentationAndFramesPresentIntoTheImage) {
  HWND parent = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 40, 30});
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {10, 10, 20, 20}, parent);
  paint_recorder paint;
  paint.color = RGB(0, 0, 255);
  set_answer([&](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
    // Only the child's paint is answered. The parent is left to its default handling, which erases
    // it to white.
    if (h == child && m == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      FillRect(dc, &ps.rcPaint, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
      EndPaint(h, &ps);
      return 0;
    }
    return std::nullopt;
  });
  pump();
  auto own = winapi_testing::backing_image(parent);
  auto composed = winapi_testing::composed_image(parent);
  // A window's own image leaves its children out, and only the composed one shows them. The child
  // covers 10 to 19 both ways, so (9, 9) and (20, 20) are still the parent's.
  EXPECT_EQ(own.at(15, 15), white);
  EXPECT_EQ(composed.at(15, 15), 0xFF0078D7u);
  EXPECT_EQ(composed.at(9, 9), white);
  EXPECT_EQ(composed.at(20, 20), white);
  std::vector<uint32_t> frame(40 * 30, red);
  // With an area only that part of the frame is copied, so (4, 4) turns red and (5, 5) does not.
  // The later call without one presents the whole frame.
  RECT area{0, 0, 5, 5};
  EXPECT_TRUE(winapi_testing::present_frame(parent, frame, 40, 30, &area));
  own = winapi_testing::backing_image(parent);
  EXPECT_EQ(own.at(4, 4), red);
  EXPECT_EQ(own.at(5, 5), white);
  EXPECT_TRUE(winapi_testing::present_frame(parent, frame, 40, 30));
  EXPECT_EQ(winapi_testing::composed_image(parent).at(15, 15), 0xFF0078D7u) << "the child stays on top";
  EXPECT_FALSE(winapi_testing::present_frame(reinterpret_cast<HWND>(0x77), frame, 40, 30));
  // Destroying the parent destroys the child with it.
  DestroyWindow(parent);
}

}  // namespace
