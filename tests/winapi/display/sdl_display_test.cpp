// The sdl display with SDL's dummy video driver (no X server): a visible top-level window gets
// a native window from the display thread, which goes with the window; the native window's
// key, pointer and wheel events become the window's input messages, an input method's editing
// and committed text its compositions, its focus the foreground
// unless the window refuses activation; a native window destroyed from outside takes its
// window with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "imm.h"
#include "winapi/clipboard/clipboard_text.h"
#include "winapi/ole/recording_drop_target.h"
#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

// The display thread works on its own time: wait for it, within bounds.
bool eventually(int expected_windows) {
  // Polls for at least five seconds, one millisecond apart, and wants the exact number. The count
  // covers the windows of the whole display, so a test has to take its own down and wait for 0
  // before the next one counts.
  for (int i = 0; i < 5000; ++i) {
    if (winapi_testing::native_window_count() == expected_windows) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST(SdlDisplay, ShowsTopLevelWindowsOnItsThread) {
  // Set before the display is selected, since SDL reads the variable when its video starts; the 1
  // replaces a value already in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(winapi_testing::select_display("sdl"));
  EXPECT_STREQ(winapi_testing::display_name(), "sdl");
  HWND hidden = make_window(WS_OVERLAPPEDWINDOW);
  HWND shown = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {0, 0, 20, 20}, shown);
  pump();
  EXPECT_TRUE(eventually(1)) << "only the visible top-level window";
  SetWindowTextW(shown, u"caption");
  ShowWindow(hidden, SW_SHOW);
  EXPECT_TRUE(eventually(2));
  DestroyWindow(shown);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_TRUE(eventually(1));
  DestroyWindow(hidden);
  EXPECT_TRUE(eventually(0));
  EXPECT_TRUE(winapi_testing::select_display("null"));
  EXPECT_FALSE(winapi_testing::select_display("nonsense"));
}

// The monitors are the screens SDL reports (the dummy driver's one of 1024 x 768), which
// place windows at a default position and size; the null display brings the virtual one back.
std::string rect_text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

std::string primary_screen(bool work) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info)) return "none";
  return rect_text(work ? info.rcWork : info.rcMonitor);
}

TEST(SdlDisplay, TheScreensAreTheMonitors) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(winapi_testing::select_display("sdl"));
  EXPECT_EQ(primary_screen(false), "0,0,1024,768");
  EXPECT_EQ(primary_screen(true), "0,0,1024,768") << "no panel: the whole screen";
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
  // Not visible, so no native window is waited for. 1024 * 3 / 4 = 768 and 768 * 3 / 4 = 576 give
  // the expected size.
  HWND hwnd = CreateWindowExW(0, class_name(), u"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  RECT r{};
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(rect_text(r), "0,0,768,576") << "three quarters of the screen";
  DestroyWindow(hwnd);
  EXPECT_TRUE(winapi_testing::select_display("null"));
  EXPECT_EQ(primary_screen(false), "0,0,1920,1080");
}

// Pumps until a message with this number arrived (the display thread routes on its own time).
const recorded* arrived(HWND hwnd, UINT message) {
  // Pumps in each round because the window's messages are handled on this thread. last_of also
  // finds records from before the call, so clear_log has to come first where an earlier message of
  // the same number would pass for the new one; a null result means that some five seconds went
  // by.
  for (int i = 0; i < 5000; ++i) {
    pump();
    if (const recorded* r = last_of(hwnd, message)) return r;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return nullptr;
}

// The first push that the display takes: its thread may not have made the native window yet.
bool pushed_eventually(const std::function<bool()>& push) {
  // Stops at the first push that is taken, so the event goes in once however many tries it took.
  // It does not pump: the caller waits for the message with arrived.
  for (int i = 0; i < 5000; ++i) {
    if (push()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// A shown popup window with its native window, on a fresh sdl display state.
HWND native_popup() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (!winapi_testing::select_display("sdl")) return nullptr;
  winapi_testing::reset_input();
  // A popup without a frame: client point (x, y) is screen point (100 + x, 100 + y), which the
  // pointer checks build on.
  HWND hwnd = make_window(WS_POPUP | WS_VISIBLE, {100, 100, 400, 300});
  if (!eventually(1)) return nullptr;
  // Last, so that the messages of creating and showing the window are not taken for answers to an
  // event.
  clear_log();
  return hwnd;
}

TEST(SdlDisplay, NativeEventsBecomeInputMessages) {
  HWND hwnd = native_popup();
  ASSERT_TRUE(hwnd);
  // Only this first push needs the retries; once one is taken, the native window exists and the
  // later ones are pushed directly.
  ASSERT_TRUE(pushed_eventually([&] { return winapi_testing::push_native_key(hwnd, 80 /* SDL_SCANCODE_LEFT */, true); }));
  const recorded* key = arrived(hwnd, WM_KEYDOWN);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->wparam, WPARAM(VK_LEFT));
  // The low word is the repeat count 1, bits 16 to 23 the scan code 0x4B and bit 24 the extended
  // flag; the top bits are clear, as on a first press.
  EXPECT_EQ(key->lparam, 0x014B0001) << "the extended scan code of the arrow";
  winapi_testing::push_native_key(hwnd, 80, false);
  EXPECT_NE(arrived(hwnd, WM_KEYUP), nullptr);
  clear_log();
  winapi_testing::push_native_pointer(hwnd, {30, 40});
  const recorded* move = arrived(hwnd, WM_MOUSEMOVE);
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->lparam, MAKELPARAM(30, 40));
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 130);
  EXPECT_EQ(cursor.y, 140);
  winapi_testing::push_native_pointer(hwnd, {30, 40}, 3 /* SDL_BUTTON_RIGHT */, true);
  const recorded* down = arrived(hwnd, WM_RBUTTONDOWN);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->wparam, WPARAM(MK_RBUTTON));
  winapi_testing::push_native_pointer(hwnd, {30, 40}, 3, false);
  EXPECT_NE(arrived(hwnd, WM_RBUTTONUP), nullptr);
  winapi_testing::push_native_wheel(hwnd, 0, -2);
  const recorded* wheel = arrived(hwnd, WM_MOUSEWHEEL);
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel->wparam), -2 * WHEEL_DELTA) << "towards the user";
  EXPECT_EQ(wheel->lparam, MAKELPARAM(130, 140)) << "screen coordinates";
  winapi_testing::push_native_wheel(hwnd, 1, 0);
  const recorded* across = arrived(hwnd, WM_MOUSEHWHEEL);
  ASSERT_NE(across, nullptr);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(across->wparam), WHEEL_DELTA) << "to the right";
  SetCursor(LoadCursorW(nullptr, IDC_HAND));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND)) << "handed to the display thread";
  DestroyWindow(hwnd);
  // Waited for before the next push: until the display thread has dropped the native window, a
  // push could still be taken.
  EXPECT_TRUE(eventually(0));
  EXPECT_FALSE(winapi_testing::push_native_key(hwnd, 80, true)) << "no native window any more";
  EXPECT_TRUE(winapi_testing::select_display("null"));
}

TEST(SdlDisplay, InputMethodTextBecomesCompositions) {
  HWND hwnd = native_popup();
  ASSERT_TRUE(hwnd);
  // The second character selected: the target clause.
  ASSERT_TRUE(pushed_eventually([&] { return winapi_testing::push_native_editing(hwnd, "\xE3\x81\xAB\xE3\x81\xBB", 1, 1); }));
  // The text pushed was six bytes of UTF-8, two characters of three bytes; its 1, 1 count
  // characters, not bytes, or the target clause below would not fall on the second.
  ASSERT_NE(arrived(hwnd, WM_IME_COMPOSITION), nullptr);
  EXPECT_NE(last_of(hwnd, WM_IME_STARTCOMPOSITION), nullptr);
  HIMC context = ImmGetContext(hwnd);
  char16_t text[4] = {};
  // The answer is a length in bytes: two UTF-16 units make 4. No terminator is counted, so the
  // zeros that text starts with end the string for the comparison.
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, text, sizeof text), 4);
  EXPECT_EQ(std::u16string(text), u"\u306B\u307B");
  BYTE attributes[2] = {};
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPATTR, attributes, 2), 2);
  EXPECT_EQ(attributes[0], ATTR_INPUT);
  EXPECT_EQ(attributes[1], ATTR_TARGET_CONVERTED);
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0), 1);
  CANDIDATEFORM form{0, CFS_EXCLUDE, {10, 20}, {10, 20, 30, 40}};
  EXPECT_TRUE(ImmSetCandidateWindow(context, &form)) << "handed to SDL_SetTextInputRect";
  ImmReleaseContext(hwnd, context);
  // The editing above logged a WM_IME_COMPOSITION as well; without this the check of the result
  // could read that one.
  clear_log();
  winapi_testing::push_native_text(hwnd, "\xE6\x97\xA5\xE6\x9C\xAC");
  // The end is waited for and the result looked up afterwards without another wait, as the
  // composition message with the result comes before the end.
  const recorded* end = arrived(hwnd, WM_IME_ENDCOMPOSITION);
  ASSERT_NE(end, nullptr);
  const recorded* result = last_of(hwnd, WM_IME_COMPOSITION);
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->lparam & GCS_RESULTSTR);
  clear_log();
  // Outside a composition: text beyond ASCII comes as typed characters, ASCII from the keys.
  winapi_testing::push_native_text(hwnd, "a");
  winapi_testing::push_native_text(hwnd, "\xC3\xA9");
  const recorded* packet = arrived(hwnd, WM_KEYDOWN);
  ASSERT_NE(packet, nullptr);
  EXPECT_EQ(packet->wparam, WPARAM(VK_PACKET));
  EXPECT_EQ(last_of(hwnd, WM_IME_STARTCOMPOSITION), nullptr);
  DestroyWindow(hwnd);
  EXPECT_TRUE(eventually(0));
  EXPECT_TRUE(winapi_testing::select_display("null"));
}

// SDL focuses every window it shows when no window manager runs: a popup shown that way must
// not take the foreground from the window it belongs to.
TEST(SdlDisplay, TheNativeFocusMakesTheForegroundUnlessTheWindowRefusesActivation) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(winapi_testing::select_display("sdl"));
  HWND main = make_window(WS_POPUP | WS_VISIBLE, {100, 100, 400, 300});
  HWND popup = make_window(WS_POPUP | WS_VISIBLE, {120, 120, 200, 200}, nullptr, WS_EX_NOACTIVATE);
  HWND other = make_window(WS_POPUP | WS_VISIBLE, {500, 100, 700, 300});
  ASSERT_TRUE(eventually(3));
  SetForegroundWindow(main);
  pump();
  bool pushed = false;
  for (int i = 0; i < 5000 && !pushed; ++i) {
    pushed = winapi_testing::push_native_focus(popup);
    if (!pushed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(pushed);
  // Events are routed in order: once the pointer's move arrived, the focus was handled.
  clear_log();
  winapi_testing::push_native_pointer(main, {5, 5});
  ASSERT_NE(arrived(main, WM_MOUSEMOVE), nullptr);
  pump();
  EXPECT_EQ(GetForegroundWindow(), main) << "the popup refuses activation";
  // The counterpart: a window without WS_EX_NOACTIVATE takes the foreground from the same kind of
  // event, so the check above did not pass because focus events do nothing.
  ASSERT_TRUE(winapi_testing::push_native_focus(other));
  for (int i = 0; i < 5000 && GetForegroundWindow() != other; ++i) {
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(GetForegroundWindow(), other);
  for (HWND h : {main, popup, other}) DestroyWindow(h);
  EXPECT_TRUE(eventually(0));
  EXPECT_TRUE(winapi_testing::select_display("null"));
}

TEST(SdlDisplay, AWindowDestroyedFromOutsideIsDestroyedOnItsThread) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(winapi_testing::select_display("sdl"));
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {0, 0, 20, 20}, hwnd);
  pump();
  ASSERT_TRUE(eventually(1));
  clear_log();
  // The native window goes while the window itself still exists. eventually does not pump, so the
  // count reaches 0 before this thread has handled a message; WM_DESTROY is seen once arrived
  // pumps.
  winapi_testing::lose_native_window(hwnd);
  EXPECT_TRUE(eventually(0));
  EXPECT_NE(arrived(hwnd, WM_DESTROY), nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_TRUE(winapi_testing::select_display("null"));
}

}  // namespace

namespace {

// Returns the last picture read even if ready never accepted it, after some two seconds, so the
// callers check the result again. ready is called only for a picture with a width, because its
// conditions index pixels.
winapi_testing::window_pixels native_pixels_eventually(HWND hwnd, const std::function<bool(const winapi_testing::window_pixels&)>& ready) {
  winapi_testing::window_pixels p;
  for (int i = 0; i < 2000; ++i) {
    p = winapi_testing::native_window_pixels(hwnd);
    if (p.width > 0 && ready(p)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return p;
}

// Any pixel of the area darker than mid-grey: a label was drawn there.
bool inked(const winapi_testing::window_pixels& p, RECT r) {
  // The area is cut to the picture, so an empty picture has no ink. The lowest byte, blue, is what
  // counts: the bar's face with 0xF0 there is not ink, black text is.
  for (LONG y = r.top; y < r.bottom && y < p.height; ++y)
    for (LONG x = r.left; x < r.right && x < p.width; ++x)
      if ((p.at(int(x), int(y)) & 0xFF) < 0x80) return true;
  return false;
}

// Finds the window by #32768, the class name Windows gives menus. The lambda captures nothing, as
// a plain callback must, so the result travels through the LPARAM; returning TRUE goes on with the
// enumeration, and the last match wins. Null means that the thread has no such window.
HWND menu_popup_of(DWORD thread) {
  HWND found = nullptr;
  EnumThreadWindows(thread, [](HWND h, LPARAM p) -> BOOL {
    char16_t name[16] = {};
    GetClassNameW(h, name, 16);
    if (std::u16string(name) == u"#32768") *reinterpret_cast<HWND*>(p) = h;
    return TRUE;
  }, reinterpret_cast<LPARAM>(&found));
  return found;
}

TEST(SdlDisplay, TheMenuBarIsDrawnAndItsSubMenusOpenAsNativeWindows) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(winapi_testing::select_display("sdl"));
  winapi_testing::reset_input();
  HMENU bar = CreateMenu(), file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, 41, u"Open");
  AppendMenuW(file, MF_STRING, 42, u"Close");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"File");
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300});
  ASSERT_TRUE(SetMenu(hwnd, bar));
  InvalidateRect(hwnd, nullptr, TRUE);
  pump();
  ASSERT_TRUE(eventually(1));
  RECT client;
  GetClientRect(hwnd, &client);
  int bar_height = GetSystemMetrics(SM_CYMENU);
  auto shown = native_pixels_eventually(hwnd, [&](const auto& p) {
    return p.height == client.bottom + bar_height && p.at(5, bar_height + 5) == 0xFFFFFFFFu;
  });
  ASSERT_EQ(shown.width, client.right);
  ASSERT_EQ(shown.height, client.bottom + bar_height) << "the bar above the client area";
  EXPECT_EQ(shown.at(shown.width - 5, bar_height / 2), 0xFFF0F0F0u) << "the bar's face";
  EXPECT_TRUE(inked(shown, {0, 0, 40, bar_height})) << "the label File";
  EXPECT_EQ(shown.at(5, bar_height + 5), 0xFFFFFFFFu) << "the client area below";

  // The press opens the loop on this thread; another thread plays the user meanwhile.
  clear_log();
  // Taken here, since the thread below has to look among the windows of this one, not its own.
  DWORD thread = GetCurrentThreadId();
  winapi_testing::window_pixels menu_picture, bar_open;
  std::thread user([&] {
    HWND popup = nullptr;
    for (int i = 0; i < 5000 && !popup; ++i) {
      if (winapi_testing::native_window_count() == 2) popup = menu_popup_of(thread);
      if (!popup) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!popup) {
      // Without a sub-menu to click, Escape is pushed to end a menu loop that might be running, so
      // that the main thread is not held in it.
      winapi_testing::push_native_key(hwnd, 41 /* SDL_SCANCODE_ESCAPE */, true);
      return;
    }
    // Both pictures come before the click, because choosing an item closes the sub-menu and takes
    // the highlight off the bar. The condition waits for the border pixel in the corner, as a sign
    // that the menu was painted.
    menu_picture = native_pixels_eventually(popup, [](const auto& p) { return p.at(0, 0) == 0xFF999999u; });
    bar_open = native_pixels_eventually(hwnd, [](const auto& p) { return p.at(2, 2) == 0xFFCCE8FFu; });
    // Row 34 lies below the first item, whose label is looked for in rows 1 to 22, and so picks
    // Close, number 42.
    winapi_testing::push_native_pointer(popup, {40, 34}, 1, true);
    winapi_testing::push_native_pointer(popup, {40, 34}, 1, false);
  });
  ASSERT_TRUE(winapi_testing::push_native_pointer(hwnd, {10, 10}, 1, true));
  winapi_testing::push_native_pointer(hwnd, {10, 10}, 1, false);
  // Pumping here dispatches the press and runs the menu loop, which lasts until the user thread's
  // click; WM_COMMAND follows it.
  const recorded* command = arrived(hwnd, WM_COMMAND);
  // Ahead of the assertions below: one that returned with the thread still joinable would end the
  // process through std::terminate.
  user.join();
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->wparam, WPARAM(42)) << "the second item";
  ASSERT_GT(menu_picture.width, 60);
  EXPECT_EQ(menu_picture.at(menu_picture.width - 3, 5), 0xFFF9F9F9u) << "the sub-menu's face";
  EXPECT_TRUE(inked(menu_picture, {28, 1, 60, 23})) << "the label Open";
  EXPECT_EQ(bar_open.at(2, 2), 0xFFCCE8FFu) << "the open item highlighted on the bar";
  EXPECT_TRUE(eventually(1)) << "the sub-menu's native window went with the loop";
  // RemoveMenu detaches the sub-menu without destroying it, so file needs its own DestroyMenu
  // below; destroying the bar no longer reaches it.
  ASSERT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
  ASSERT_TRUE(DrawMenuBar(hwnd));
  auto emptied = native_pixels_eventually(hwnd, [&](const auto& p) { return !inked(p, {0, 0, 40, bar_height}); });
  EXPECT_FALSE(inked(emptied, {0, 0, 40, bar_height})) << "drawn again without its item";
  DestroyWindow(hwnd);
  DestroyMenu(bar);
  DestroyMenu(file);
  EXPECT_TRUE(eventually(0));
  EXPECT_TRUE(winapi_testing::select_display("null"));
}

TEST(SdlDisplay, LayeredWindowsAreShapedByTheirPicture) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(winapi_testing::select_display("sdl"));
  constexpr int size = 40, radius = 10;
  HWND popup = make_window(WS_POPUP | WS_VISIBLE, {200, 200, 240, 240}, nullptr, WS_EX_LAYERED);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  // A rounded rectangle, blue, half transparent at its middle row's ends.
  auto* px = static_cast<uint32_t*>(bits);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // dx and dy are how far the pixel reaches into a corner's square, 0 along the straight
      // edges; on the far sides they count from 39 - 10 = 29. (2, 2) gives 8 and 8, 128 > 100, and
      // is outside; (7, 3) gives 3 and 7, 58, inside; (20, 0) gives 0 and 10, exactly 100, inside.
      int dx = std::max({radius - x, x - (size - 1 - radius), 0}), dy = std::max({radius - y, y - (size - 1 - radius), 0});
      px[y * size + x] = dx * dx + dy * dy <= radius * radius ? 0xFF2050C0u : 0;
    }
  // Index 20 * 40 is column 0 of row 20. The colour is 0x2050C0 halved in each channel, as alpha
  // 0x80 demands of a premultiplied pixel.
  px[20 * size] = 0x80102860u;
  POINT at{300, 300}, from{0, 0};
  SIZE extent{size, size};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(UpdateLayeredWindow(popup, nullptr, &at, &extent, dc, &from, 0, &blend, ULW_ALPHA));
  ASSERT_TRUE(eventually(1));
  auto shown = native_pixels_eventually(popup, [](const auto& p) { return p.at(20, 20) == 0xFF2050C0u; });
  ASSERT_EQ(shown.width, size);
  ASSERT_EQ(shown.height, size);
  struct {
    int x, y;
    // 0 means that the shape leaves the pixel out. A half transparent pixel is in the shape whole:
    // its colour stays as stored and its alpha becomes 0xFF, so 0x80102860 reads 0xFF102860.
    uint32_t pixel;
  } cases[] = {
      {0, 0, 0},              // outside the rounded corner
      {size - 1, 0, 0},       // the other corners
      {0, size - 1, 0},
      {size - 1, size - 1, 0},
      {2, 2, 0},              // still outside the arc
      {7, 3, 0xFF2050C0u},    // inside it
      {20, 20, 0xFF2050C0u},  // the middle
      {0, 20, 0xFF102860u},   // half transparent: inside, premultiplied
      {20, 0, 0xFF2050C0u},   // the straight top edge
  };
  for (const auto& c : cases) EXPECT_EQ(shown.at(c.x, c.y), c.pixel) << c.x << "," << c.y;
  RECT placed;
  GetWindowRect(popup, &placed);
  EXPECT_EQ(placed.left, 300);
  DestroyWindow(popup);
  DeleteDC(dc);
  DeleteObject(bitmap);
  EXPECT_TRUE(eventually(0));
  EXPECT_TRUE(winapi_testing::select_display("null"));
}

}  // namespace

namespace {

TEST(SdlDisplay, DropsOfOtherProgramsReachTheTargetUnderThePointer) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(winapi_testing::select_display("sdl"));
  winapi_testing::reset_input();
  HWND hwnd = make_window(WS_POPUP | WS_VISIBLE, {100, 100, 400, 300});
  ASSERT_TRUE(eventually(1));
  // Lives on the stack, so its registration has to be revoked before the test returns.
  ole_test::recording_drop_target target(DROPEFFECT_COPY);
  ASSERT_EQ(RegisterDragDrop(hwnd, &target), S_OK);
  // The pointer elsewhere first, so that the move below is one.
  winapi_testing::set_cursor_pos({0, 0});
  clear_log();
  bool pushed = false;
  for (int i = 0; i < 5000 && !pushed; ++i) {
    pushed = winapi_testing::push_native_pointer(hwnd, {30, 40});
    if (!pushed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The drop pushed next names no point, so the pointer has to have arrived first; the target then
  // reports 100 + 30 = 130.
  ASSERT_NE(arrived(hwnd, WM_MOUSEMOVE), nullptr);
  ASSERT_TRUE(winapi_testing::push_native_drop(hwnd, {"/tmp/a b.txt", "/tmp/c.txt"}, "dropped \xC3\xA9"));
  for (int i = 0; i < 5000 && !target.drops; ++i) {
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(target.drops, 1);
  EXPECT_EQ(target.point.x, 130) << "at the pointer";
  EXPECT_EQ(target.files, (std::vector<std::u16string>{u"/tmp/a b.txt", u"/tmp/c.txt"}));
  EXPECT_EQ(target.text, u"dropped \u00e9");
  RevokeDragDrop(hwnd);
  DestroyWindow(hwnd);
  EXPECT_TRUE(eventually(0));
  EXPECT_TRUE(winapi_testing::select_display("null"));
}

using clipboard_test::clipboard_text;

TEST(SdlDisplay, ClipboardTextCrossesToAndFromTheDesktop) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(winapi_testing::select_display("sdl"));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const char16_t text[] = u"copied \u00e9";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  std::memcpy(GlobalLock(block), text, sizeof text);
  GlobalUnlock(block);
  // From here the clipboard owns the block, so it is not freed in the test.
  SetClipboardData(CF_UNICODETEXT, block);
  // The block's content is never set or read: the test asks whether the format is there, as a sign
  // of whose copy the clipboard holds.
  SetClipboardData(RegisterClipboardFormatW(u"HTML Format"), GlobalAlloc(GMEM_MOVEABLE, 4));
  CloseClipboard();
  std::string desktop;
  for (int i = 0; i < 2000 && desktop.empty(); ++i) {
    desktop = winapi_testing::desktop_clipboard_text();
    if (desktop.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(desktop, "copied \xC3\xA9");
  EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormatW(u"HTML Format"))) << "our own text back: the HTML stays";
  winapi_testing::set_desktop_clipboard_text("from another program");
  std::u16string pasted;
  // Until the desktop's text has come across, clipboard_text may still give the program's own
  // copy, so the loop waits for the exact text.
  for (int i = 0; i < 2000 && pasted != u"from another program"; ++i) {
    pasted = clipboard_text();
    if (pasted != u"from another program") std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(pasted, u"from another program");
  EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormatW(u"HTML Format"))) << "another program's copy replaces ours";
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_TRUE(winapi_testing::select_display("null"));
}

}  // namespace

namespace {

// A finger is handled once: as the pointer contact the window takes, or as the mouse the layer
// makes of a contact left to DefWindowProc, never also as the mouse SDL makes of it.
TEST(SdlDisplay, FingersBecomePointerContacts) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(winapi_testing::select_display("sdl"));
  HWND hwnd = make_window(WS_POPUP | WS_VISIBLE, {100, 100, 300, 200});
  ASSERT_TRUE(eventually(1));
  clear_log();
  // A value answers the message, nullopt leaves it to the default handling. The range works
  // because WM_POINTERUPDATE, WM_POINTERDOWN and WM_POINTERUP are consecutive numbers.
  set_answer([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message >= WM_POINTERUPDATE && message <= WM_POINTERUP) return 0;  // taken as touch
    return std::nullopt;
  });
  ASSERT_TRUE(pushed_eventually([&] { return winapi_testing::push_native_finger(hwnd, 4, {50, 50}, winapi_testing::contact::down); }));
  const recorded* down = arrived(hwnd, WM_POINTERDOWN);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->lparam, MAKELPARAM(150, 150)) << "the finger's point on the screen";
  POINTER_INPUT_TYPE type = 0;
  EXPECT_TRUE(GetPointerType(GET_POINTERID_WPARAM(down->wparam), &type));
  EXPECT_EQ(type, DWORD(PT_TOUCH));
  winapi_testing::push_native_finger(hwnd, 4, {60, 50}, winapi_testing::contact::moves);
  EXPECT_NE(arrived(hwnd, WM_POINTERUPDATE), nullptr);
  winapi_testing::push_native_finger(hwnd, 4, {60, 50}, winapi_testing::contact::up);
  EXPECT_NE(arrived(hwnd, WM_POINTERUP), nullptr);
  // a key after the finger comes after all it made
  winapi_testing::push_native_key(hwnd, 80, true);
  winapi_testing::push_native_key(hwnd, 80, false);
  EXPECT_NE(arrived(hwnd, WM_KEYUP), nullptr);
  // Asked after the key's release, which was pushed last: a press made of the finger would be in
  // the log by now.
  EXPECT_EQ(last_of(hwnd, WM_LBUTTONDOWN), nullptr) << "no mouse of a finger taken as touch";

  clear_log();
  LPARAM extra = 0;
  // GetMessageExtraInfo speaks of the message being handled, so it has to be read in here. extra
  // is captured by reference, so the answer must be cleared before the test returns.
  set_answer([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_LBUTTONDOWN) extra = GetMessageExtraInfo();
    return std::nullopt;
  });
  winapi_testing::push_native_finger(hwnd, 5, {70, 50}, winapi_testing::contact::down);
  winapi_testing::push_native_finger(hwnd, 5, {70, 50}, winapi_testing::contact::up);
  EXPECT_NE(arrived(hwnd, WM_LBUTTONUP), nullptr);
  // Again a mark at the end, so that a second press from SDL's own mouse would be counted below.
  winapi_testing::push_native_key(hwnd, 80, true);
  winapi_testing::push_native_key(hwnd, 80, false);
  EXPECT_NE(arrived(hwnd, WM_KEYUP), nullptr);
  int presses = 0;
  for (UINT m : messages(hwnd)) presses += m == WM_LBUTTONDOWN;
  EXPECT_EQ(presses, 1) << "a tap left to the system clicks once";
  // The lowest byte is masked out of the comparison; the upper three are the signature Windows
  // puts on mouse messages made from touch or pen.
  EXPECT_EQ(extra & LPARAM(0xFFFFFF00), LPARAM(0xFF515700)) << "with the touch signature";
  set_answer(nullptr);
  DestroyWindow(hwnd);
  EXPECT_TRUE(eventually(0));
  EXPECT_TRUE(winapi_testing::select_display("null"));
}

}  // namespace
