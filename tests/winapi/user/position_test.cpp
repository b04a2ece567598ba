// Positions, sizes and states: SetWindowPos, MoveWindow and ShowWindow with their message
// sequences, the placement, and the non-client sizes of AdjustWindowRectEx.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

class Positions : public WindowTest {};

RECT rect_of(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return r;
}

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(Positions, SequencesOfMovingSizingShowingAndHiding) {
  struct {
    const char* name;
    std::function<void(HWND)> change;
    const char* expected;
  } cases[] = {
      {"move", [](HWND h) { SetWindowPos(h, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
       "WINDOWPOSCHANGING WINDOWPOSCHANGED MOVE"},
      {"size", [](HWND h) { SetWindowPos(h, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER); },
       "WINDOWPOSCHANGING GETMINMAXINFO NCCALCSIZE WINDOWPOSCHANGED SIZE"},
      {"move and size", [](HWND h) { MoveWindow(h, 5, 5, 250, 250, TRUE); },
       "WINDOWPOSCHANGING GETMINMAXINFO NCCALCSIZE WINDOWPOSCHANGED MOVE SIZE"},
      {"frame changed", [](HWND h) { SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED); },
       "WINDOWPOSCHANGING NCCALCSIZE WINDOWPOSCHANGED"},
      {"show", [](HWND h) { ShowWindow(h, SW_SHOW); },
       "SHOWWINDOW WINDOWPOSCHANGING NCACTIVATE ACTIVATE SETFOCUS NCPAINT WINDOWPOSCHANGED"},
      {"show again", [](HWND h) { ShowWindow(h, SW_SHOW); }, ""},
      {"hide", [](HWND h) { ShowWindow(h, SW_HIDE); },
       "SHOWWINDOW WINDOWPOSCHANGING WINDOWPOSCHANGED NCACTIVATE ACTIVATE KILLFOCUS"},
      {"show without activating", [](HWND h) { ShowWindow(h, SW_SHOWNA); },
       "SHOWWINDOW WINDOWPOSCHANGING NCPAINT WINDOWPOSCHANGED"},
      {"hide again", [](HWND h) { ShowWindow(h, SW_HIDE); }, "SHOWWINDOW WINDOWPOSCHANGING WINDOWPOSCHANGED"},
      {"maximise", [](HWND h) { ShowWindow(h, SW_SHOWMAXIMIZED); },
       "GETMINMAXINFO SHOWWINDOW WINDOWPOSCHANGING NCCALCSIZE NCACTIVATE ACTIVATE SETFOCUS NCPAINT WINDOWPOSCHANGED "
       "MOVE SIZE"},
      {"minimise", [](HWND h) { ShowWindow(h, SW_MINIMIZE); },
       "WINDOWPOSCHANGING NCCALCSIZE NCPAINT WINDOWPOSCHANGED MOVE SIZE NCACTIVATE ACTIVATE KILLFOCUS"},
      {"restore to maximised", [](HWND h) { ShowWindow(h, SW_RESTORE); },
       "GETMINMAXINFO WINDOWPOSCHANGING NCCALCSIZE NCACTIVATE ACTIVATE SETFOCUS NCPAINT WINDOWPOSCHANGED MOVE SIZE"},
      {"restore", [](HWND h) { ShowWindow(h, SW_RESTORE); },
       "WINDOWPOSCHANGING GETMINMAXINFO NCCALCSIZE NCPAINT WINDOWPOSCHANGED MOVE SIZE"},
  };
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW);
  for (auto& c : cases) {
    clear_log();
    c.change(hwnd);
    EXPECT_EQ(names(messages(hwnd)), c.expected) << c.name;
  }
  DestroyWindow(hwnd);
}

TEST_F(Positions, StatesGiveTheirRectanglesSizeKindsAndPlacement) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
  auto size_kind = [&] {
    for (auto& r : log())
      if (r.message == WM_SIZE) return r.wparam;
    return WPARAM(99);
  };
  clear_log();
  ShowWindow(hwnd, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(hwnd));
  EXPECT_EQ(size_kind(), WPARAM(SIZE_MAXIMIZED));
  EXPECT_TRUE(same(rect_of(hwnd), {-8, -8, 1928, 1048})) << "the work area with the frame outside it";
  clear_log();
  ShowWindow(hwnd, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(hwnd));
  EXPECT_EQ(size_kind(), WPARAM(SIZE_MINIMIZED));
  EXPECT_EQ(rect_of(hwnd).left, -32000);
  WINDOWPLACEMENT p{};
  p.length = sizeof p;
  ASSERT_TRUE(GetWindowPlacement(hwnd, &p));
  EXPECT_EQ(p.showCmd, UINT(SW_SHOWMINIMIZED));
  EXPECT_EQ(p.flags, UINT(WPF_RESTORETOMAXIMIZED));
  EXPECT_TRUE(same(p.rcNormalPosition, {100, 100, 500, 400}));
  ShowWindow(hwnd, SW_RESTORE);
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_TRUE(same(rect_of(hwnd), {100, 100, 500, 400}));
  ASSERT_TRUE(GetWindowPlacement(hwnd, &p));
  EXPECT_EQ(p.showCmd, UINT(SW_SHOWNORMAL));
  DestroyWindow(hwnd);
}

TEST_F(Positions, TheChangingHandlerMayAlterThePosition) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW);
  set_answer([](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(l)->cx = 222;
    return std::nullopt;
  });
  MoveWindow(hwnd, 0, 0, 600, 300, FALSE);
  EXPECT_TRUE(same(rect_of(hwnd), {0, 0, 222, 300}));
  set_answer(nullptr);
  DestroyWindow(hwnd);
}

// The default answer to a position change holds the size of a sizable or top-level window
// between the track sizes its WM_GETMINMAXINFO gives, and the procedure that asked the default
// reads the held size; other windows and moves without a size keep theirs.
TEST_F(Positions, TheDefaultHoldsSizesBetweenTheTrackSizes) {
  POINT least{100, 100}, most{1000, 1000};
  LONG seen_cx = -1, seen_cy = -1;
  set_answer([&](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_GETMINMAXINFO) {
      reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = least;
      reinterpret_cast<MINMAXINFO*>(l)->ptMaxTrackSize = most;
      return 0;
    }
    if (m != WM_WINDOWPOSCHANGING) return std::nullopt;
    LRESULT answer = DefWindowProcW(h, m, w, l);
    seen_cx = reinterpret_cast<WINDOWPOS*>(l)->cx;
    seen_cy = reinterpret_cast<WINDOWPOS*>(l)->cy;
    return answer;
  });
  HWND parent = make_window(WS_OVERLAPPEDWINDOW, {0, 0, 800, 800});
  const struct {
    const char* name;
    DWORD style;
    UINT flags;
    SIZE asked;
    POINT least, most;
    SIZE held;
  } cases[] = {
      {"below the minimum", WS_OVERLAPPEDWINDOW, 0, {50, 50}, {200, 150}, {500, 400}, {200, 150}},
      {"above the maximum", WS_OVERLAPPEDWINDOW, 0, {900, 900}, {200, 150}, {500, 400}, {500, 400}},
      {"between", WS_OVERLAPPEDWINDOW, 0, {320, 180}, {200, 150}, {500, 400}, {320, 180}},
      {"top-level without a sizing frame", WS_OVERLAPPED | WS_CAPTION, 0, {50, 50}, {200, 150}, {500, 400}, {200, 150}},
      {"sizable popup", WS_POPUP | WS_THICKFRAME, 0, {900, 50}, {200, 150}, {500, 400}, {500, 150}},
      {"sizable child", WS_CHILD | WS_THICKFRAME, 0, {50, 900}, {200, 150}, {500, 400}, {200, 400}},
      {"plain child untouched", WS_CHILD, 0, {50, 50}, {200, 150}, {500, 400}, {50, 50}},
      {"popup without a sizing frame untouched", WS_POPUP, 0, {50, 900}, {200, 150}, {500, 400}, {50, 900}},
      {"SWP_NOSIZE keeps a size below the minimum", WS_OVERLAPPEDWINDOW, SWP_NOSIZE, {50, 50}, {400, 300},
       {500, 400}, {300, 200}},
      {"negative track sizes hold at zero", WS_OVERLAPPEDWINDOW, 0, {50, 50}, {-40, -40}, {-10, -10}, {0, 0}},
  };
  for (const auto& c : cases) {
    least = {100, 100}, most = {1000, 1000};
    HWND hwnd = make_window(c.style, {0, 0, 300, 200}, (c.style & WS_CHILD) ? parent : nullptr);
    least = c.least, most = c.most;
    SetWindowPos(hwnd, nullptr, 10, 20, c.asked.cx, c.asked.cy, c.flags | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r = rect_of(hwnd);
    EXPECT_EQ((std::array{r.right - r.left, r.bottom - r.top}), (std::array{c.held.cx, c.held.cy})) << c.name;
    EXPECT_EQ((std::array{seen_cx, seen_cy}), (std::array{c.held.cx, c.held.cy})) << c.name << ": the procedure's view";
    DestroyWindow(hwnd);
  }
  set_answer(nullptr);
  DestroyWindow(parent);
}

TEST_F(Positions, ZOrderAndTopmost) {
  HWND a = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND b = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  EXPECT_EQ(WindowFromPoint({50, 50}), b) << "the newest is on top";
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint({50, 50}), a);
  SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(GetWindowLongW(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint({50, 50}), b) << "a topmost window stays above";
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(Positions, FrameSizesOfTheStyles) {
  struct {
    DWORD style, ex_style;
    BOOL menu;
    RECT expected;
  } cases[] = {
      {WS_OVERLAPPEDWINDOW, 0, FALSE, {-8, -31, 108, 108}},
      {WS_OVERLAPPEDWINDOW, 0, TRUE, {-8, -51, 108, 108}},
      {WS_CAPTION | WS_SYSMENU, 0, FALSE, {-3, -26, 103, 103}},
      {WS_POPUP | WS_BORDER, 0, FALSE, {-1, -1, 101, 101}},
      {WS_POPUP, WS_EX_CLIENTEDGE, FALSE, {-2, -2, 102, 102}},
      {WS_POPUP, 0, FALSE, {0, 0, 100, 100}},
  };
  for (auto& c : cases) {
    RECT r{0, 0, 100, 100};
    AdjustWindowRectEx(&r, c.style, c.menu, c.ex_style);
    EXPECT_TRUE(same(r, c.expected)) << std::hex << c.style << " " << c.ex_style << ": " << std::dec << r.left << ","
                                     << r.top << "," << r.right << "," << r.bottom;
  }
  RECT r{0, 0, 100, 100};
  AdjustWindowRectExForDpi(&r, WS_OVERLAPPEDWINDOW, FALSE, 0, 144);
  EXPECT_TRUE(same(r, {-12, -47, 112, 112})) << "scaled by 1.5";
}

// Work queued on the layer's worker before now has run (it runs work in the order queued).
void wait_for_layer_worker() {
  HANDLE done = CreateSemaphoreW(nullptr, 0, 1, nullptr);
  ASSERT_TRUE(QueueUserWorkItem([](LPVOID s) -> DWORD { return ReleaseSemaphore(static_cast<HANDLE>(s), 1, nullptr); },
                                done, WT_EXECUTEDEFAULT));
  EXPECT_EQ(WaitForSingleObject(done, 10000), WAIT_OBJECT_0);
  CloseHandle(done);
}

size_t frame_bytes(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return size_t(client.right) * size_t(client.bottom) * 4;
}

// The bytes of frames mapped ahead once the worker is done and none are left: earlier tests'
// windows may have left some, as many as the kept blocks' bound.
size_t frames_ahead_from_none() {
  wait_for_layer_worker();
  winapi_testing::forget_frames_mapped_ahead();
  return winapi_testing::frame_bytes_mapped_ahead();
}

// A window that has not drawn, sized, once the worker has mapped its frames.
HWND sized_window(int width, int height) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW);
  SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  wait_for_layer_worker();
  return hwnd;
}

// A window that has not drawn gets its first frame mapped ahead at its size; sized again before
// it draws, it keeps only a frame of the new size.
TEST_F(Positions, FramesMappedAheadFollowTheSizeOfAWindowThatHasNotDrawn) {
  const size_t before = frames_ahead_from_none();
  HWND hwnd = sized_window(700, 560);
  const size_t first = frame_bytes(hwnd);
  EXPECT_EQ(winapi_testing::frame_bytes_mapped_ahead(), before + first);
  SetWindowPos(hwnd, nullptr, 0, 0, 600, 450, SWP_NOMOVE | SWP_NOZORDER);
  wait_for_layer_worker();
  const size_t second = frame_bytes(hwnd);
  ASSERT_NE(second, first);
  EXPECT_EQ(winapi_testing::frame_bytes_mapped_ahead(), before + second);
  DestroyWindow(hwnd);
}

// A frame being made ahead for a size the window no longer has goes as soon as that is seen, and
// no more are made; while wanted, all are made.
TEST_F(Positions, FramesMappedAheadStopOnceNoLongerWanted) {
  constexpr size_t frame = size_t(600) * 500 * 4;
  const size_t before = frames_ahead_from_none();
  int asked = 0;
  winapi_testing::map_frames_ahead(frame, 2, [&] { return ++asked <= 2; });
  EXPECT_EQ(winapi_testing::frame_bytes_mapped_ahead(), before) << "asked " << asked;
  EXPECT_EQ(asked, 3);
  winapi_testing::map_frames_ahead(frame, 2, [] { return true; });
  EXPECT_EQ(winapi_testing::frame_bytes_mapped_ahead(), before + 2 * frame);
  winapi_testing::forget_frames_mapped_ahead();
}

// Frames of a window's size still waiting ahead when it first draws (its paint came before the
// worker had them) go then rather than hold their pages for the rest of the program.
TEST_F(Positions, FramesLeftAheadGoWhenTheWindowFirstDraws) {
  const size_t before = frames_ahead_from_none();
  HWND hwnd = sized_window(640, 480);
  winapi_testing::forget_frames_mapped_ahead();
  winapi_testing::map_frames_ahead(frame_bytes(hwnd), 2, [] { return true; });
  ASSERT_EQ(winapi_testing::frame_bytes_mapped_ahead(), before + 2 * frame_bytes(hwnd));
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  ASSERT_TRUE(winapi_testing::backing_image(hwnd).width > 0);
  EXPECT_EQ(winapi_testing::frame_bytes_mapped_ahead(), before);
  DestroyWindow(hwnd);
}

// An allocation of a frame's size that comes while the frame is being mapped ahead (a window
// that draws before the worker is done) takes that frame over as it is, zeroed: no second one
// is made, and none is left ahead.
TEST_F(Positions, AFrameBeingMappedAheadIsTakenOverByAnAllocationOfItsSize) {
  constexpr int width = 600, height = 500;
  constexpr size_t frame = size_t(width) * height * 4;
  const size_t before = frames_ahead_from_none(), held = winapi_testing::frame_bytes_held();
  HBITMAP section = nullptr;
  uint8_t* bits = nullptr;
  winapi_testing::map_frames_ahead(frame, 1, [&] {
    if (!section) {
      BITMAPINFO info{};
      info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
      section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    }
    return true;
  });
  ASSERT_TRUE(section);
  EXPECT_EQ(winapi_testing::frame_bytes_mapped_ahead(), before);
  EXPECT_EQ(winapi_testing::frame_bytes_held(), held + frame);
  EXPECT_TRUE(std::all_of(bits, bits + frame, [](uint8_t b) { return b == 0; }));
  DeleteObject(section);
}

// The worker writes the frames' pages present itself, for a size that takes 4 KB pages and one
// that takes huge pages, so that the first frame finds them ready.
TEST_F(Positions, FramesMappedAheadHaveTheirPagesPresent) {
  struct size_case {
    int width, height;
  } cases[] = {{500, 400}, {1000, 700}};
  for (const size_case& c : cases) {
    const size_t before = frames_ahead_from_none();
    const size_t present_before = winapi_testing::frame_bytes_present_ahead();
    HWND hwnd = sized_window(c.width, c.height);
    const size_t frames = frame_bytes(hwnd);
    EXPECT_EQ(winapi_testing::frame_bytes_mapped_ahead(), before + frames) << c.width << "x" << c.height;
    EXPECT_EQ(winapi_testing::frame_bytes_present_ahead(), present_before + frames) << c.width << "x" << c.height;
    DestroyWindow(hwnd);
  }
}

}  // namespace
