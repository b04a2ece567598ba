// Window creation: the message sequence, its aborts, creation parameters, default placement
// and classes.
#include <gtest/gtest.h>

#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

// Compares the messages logged while CreateWindowExW runs with exact sequences, then checks what
// the finished, refused or misplaced window looks like. Most tests clear the fixture's log, may
// install an answer that steps into chosen messages, create a window and read the log back by
// window or by index. Index reads depend on the exact sequence, so a change in message order
// breaks them as well as the string comparisons. The class test works on its own registration.
class Creation : public WindowTest {};

TEST_F(Creation, SendsTheDocumentedSequence) {
  // WM_GETMINMAXINFO comes first only for the styles with a sizing frame; the bare popup starts at
  // WM_NCCREATE. WS_VISIBLE adds the show and activation messages after the move.
  struct {
    const char* name;
    DWORD style;
    const char* expected;
  } cases[] = {
      {"hidden overlapped", WS_OVERLAPPEDWINDOW, "GETMINMAXINFO NCCREATE NCCALCSIZE CREATE SIZE MOVE"},
      {"visible overlapped", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
       "GETMINMAXINFO NCCREATE NCCALCSIZE CREATE SIZE MOVE SHOWWINDOW WINDOWPOSCHANGING NCACTIVATE ACTIVATE SETFOCUS "
       "NCPAINT WINDOWPOSCHANGED"},
      {"popup without frame", WS_POPUP, "NCCREATE NCCALCSIZE CREATE SIZE MOVE"},
      {"sizable popup", WS_POPUP | WS_THICKFRAME, "GETMINMAXINFO NCCREATE NCCALCSIZE CREATE SIZE MOVE"},
  };
  for (auto& c : cases) {
    // Drops what destroying the previous window logged.
    clear_log();
    HWND hwnd = make_window(c.style);
    ASSERT_NE(hwnd, nullptr) << c.name;
    EXPECT_EQ(names(messages(hwnd)), c.expected) << c.name;
    DestroyWindow(hwnd);
  }
}

TEST_F(Creation, ChildWindowsTellTheirParent) {
  HWND parent = make_window(WS_OVERLAPPEDWINDOW);
  clear_log();
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {10, 10, 60, 40}, parent);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(names(messages(child)), "NCCREATE NCCALCSIZE CREATE SIZE MOVE SHOWWINDOW WINDOWPOSCHANGING WINDOWPOSCHANGED");
  EXPECT_EQ(names(messages(parent)), "PARENTNOTIFY");
  // Index 5 follows the child's five creation messages, so the parent hears of the child before it
  // is shown. The whole wParam equals WM_CREATE, as the child's identifier in the high word is
  // zero.
  EXPECT_EQ(log()[5].wparam, WPARAM(WM_CREATE));
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_TRUE(IsChild(parent, child));
  DestroyWindow(parent);
  EXPECT_FALSE(IsWindow(child));
}

TEST_F(Creation, CreateParametersReachTheProcedure) {
  int marker = 0;
  // The CREATESTRUCTW is only good during the message, so this pointer is merely tested for null
  // later, while lpCreateParams is copied out.
  const CREATESTRUCTW* seen[1] = {};
  void* params = nullptr;
  set_answer([&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_NCCREATE) seen[0] = reinterpret_cast<const CREATESTRUCTW*>(l);
    if (m == WM_CREATE) params = reinterpret_cast<const CREATESTRUCTW*>(l)->lpCreateParams;
    return std::nullopt;
  });
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW, {100, 100, 500, 400}, nullptr, 0, &marker);
  ASSERT_TRUE(seen[0]);
  EXPECT_EQ(params, &marker);
  WCHAR text[16];
  // The count leaves out the terminator.
  EXPECT_EQ(GetWindowTextW(hwnd, text, 16), 4) << "WM_NCCREATE's default keeps the name";
  DestroyWindow(hwnd);
}

TEST_F(Creation, AbortsEndWithNullAndTheDestroyMessages) {
  // The refusing values differ: -1 for WM_CREATE, FALSE for WM_NCCREATE. A window refused at
  // WM_NCCREATE gets WM_NCDESTROY without WM_DESTROY.
  struct {
    UINT refusing;
    LRESULT answer;
    const char* expected;
  } cases[] = {
      {WM_CREATE, -1, "GETMINMAXINFO NCCREATE NCCALCSIZE CREATE DESTROY NCDESTROY"},
      {WM_NCCREATE, FALSE, "GETMINMAXINFO NCCREATE NCDESTROY"},
  };
  for (auto& c : cases) {
    clear_log();
    set_answer([&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m == c.refusing) return c.answer;
      return std::nullopt;
    });
    EXPECT_EQ(make_window(WS_OVERLAPPEDWINDOW), nullptr);
    EXPECT_EQ(names(messages()), c.expected);
    // Creation returned null, so the log is the only source of the handle that existed for a
    // while.
    HWND created = log().front().hwnd;
    EXPECT_FALSE(IsWindow(created));
  }
}

TEST_F(Creation, DefaultAnswersBeforeCreateAndACloseDuringIt) {
  RECT client_at_create{};
  set_answer([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_CREATE) {
      // WM_NCCALCSIZE has already run, so the client area has its final size here.
      GetClientRect(h, &client_at_create);
      // Left to the default, WM_CLOSE would destroy the window in the middle of its creation.
      SendMessageW(h, WM_CLOSE, 0, 0);
      return 0;
    }
    if (m == WM_CLOSE) return 0;  // refused: the window stays
    return std::nullopt;
  });
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW, {0, 0, 400, 300});
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(names(messages(hwnd)), "GETMINMAXINFO NCCREATE NCCALCSIZE CREATE CLOSE SIZE MOVE");
  // The sizable frame is 8 pixels and the caption 23 at 96 DPI.
  EXPECT_EQ(client_at_create.right, 400 - 16);
  EXPECT_EQ(client_at_create.bottom, 300 - 31 - 8);
  // WM_CLOSE takes index 4, which puts WM_SIZE at 5 and WM_MOVE at 6. Both speak of the client
  // area: 384 by 261 at (8, 31), not the 400 by 300 window at the origin.
  recorded size = log()[5];
  EXPECT_EQ(size.lparam, MAKELPARAM(384, 261));
  recorded move = log()[6];
  EXPECT_EQ(move.lparam, MAKELPARAM(8, 31));
  DestroyWindow(hwnd);
}

TEST_F(Creation, DefaultPlacementCascadesOnThePrimaryMonitor) {
  // CW_USEDEFAULT as x leaves the position to the system, and as width the size; the y and height
  // beside it are then ignored.
  HWND a = CreateWindowExW(0, class_name(), u"a", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, nullptr,
                           nullptr, nullptr, nullptr);
  HWND b = CreateWindowExW(0, class_name(), u"b", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, nullptr,
                           nullptr, nullptr, nullptr);
  RECT ra, rb;
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  EXPECT_EQ(ra.right - ra.left, 1440) << "three quarters of the work area";
  // 780 is three quarters of 1040, the height of the work area.
  EXPECT_EQ(ra.bottom - ra.top, 780);
  EXPECT_GT(rb.left, ra.left);
  // The cascade steps equally far right and down.
  EXPECT_EQ(rb.left - ra.left, rb.top - ra.top);
  EXPECT_EQ(MonitorFromWindow(b, MONITOR_DEFAULTTONULL), MonitorFromPoint({0, 0}, MONITOR_DEFAULTTONULL));
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(Creation, ClassesRegisterOnceAndUnregisterWithoutWindows) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = DefWindowProcW;
  cls.lpszClassName = u"velko-class-test";
  ATOM atom = RegisterClassExW(&cls);
  ASSERT_GE(atom, 0xC000);
  // Only the case differs, and class names are compared without regard to it.
  cls.lpszClassName = u"VELKO-CLASS-TEST";
  EXPECT_EQ(RegisterClassExW(&cls), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));
  // The atom stands in for the class name. This window is what makes the first unregistration
  // fail.
  HWND hwnd = CreateWindowExW(0, MAKEINTATOM(atom), u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_FALSE(UnregisterClassW(u"velko-class-test", nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_HAS_WINDOWS));
  DestroyWindow(hwnd);
  EXPECT_TRUE(UnregisterClassW(u"velko-class-test", nullptr));
  EXPECT_EQ(CreateWindowExW(0, u"velko-class-test", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));
  // The structure still holds the upper-case name, and it gets the atom of the lower-case one.
  EXPECT_EQ(RegisterClassExW(&cls), atom) << "registered again under the same atom";
  // Removes the class again so that it does not linger for later tests in the process.
  EXPECT_TRUE(UnregisterClassW(MAKEINTATOM(atom), nullptr));
}

TEST_F(Creation, ChildWithoutParentFails) {
  // A missing parent and a handle that names no window fail with different errors.
  EXPECT_EQ(make_window(WS_CHILD), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_TLW_WITH_WSCHILD));
  EXPECT_EQ(make_window(WS_CHILD, {0, 0, 10, 10}, reinterpret_cast<HWND>(0x1234)), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
