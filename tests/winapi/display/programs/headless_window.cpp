// A program that shows windows without the testing API, for the tests of headless runs. Its
// window fills its client area with the colour of the last thing that happened to it (red when
// shown; a move, click, key, wheel or timer tick each has its own) and prints each input step
// it gets, those of any other window after "other"; a close destroys the window, and the
// program ends with 0 once no window is left. The first argument picks a mode:
// "ticks" changes the colour at each of ten 50 ms timer ticks, "slow-ticks" starts ten 20 ms
// ticks at the key T, each taking 60 ms over its work, "poll" keeps a 40 ms timer that
// draws nothing, "slow" spends 600 ms over its first paint, "two" shows a second window, "ask" answers its first close by showing a question
// window, whose close ends the program; "modal" answers the first click by running a dialog
// modally over the window (disabled meanwhile) until Escape there ends it; "popup" answers a
// right click by showing an owned frame-less window over the middle of its client area, which
// Escape closes; "hidden" never shows its window, "hidden-then-shown"
// shows it at a one-second timer; "open" first opens a web address through the shell, "spawn"
// first starts the program "xdg-open" found along PATH with the C run time's spawn; "choose"
// answers each click by asking for files in the open dialog and prints what it answered. A second
// argument "tell" prints "shown" once the first window is up.
#include <windows.h>

#include <commdlg.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace {

constexpr COLORREF shown_colour = RGB(220, 0, 0), moved_colour = RGB(0, 160, 0), clicked_colour = RGB(0, 0, 220),
                   key_colour = RGB(230, 200, 0), wheel_colour = RGB(200, 0, 200);
constexpr int tick_count = 10;
constexpr UINT_PTR tick_timer = 1, poll_timer = 2, show_timer = 3;

const char* mode = "";
COLORREF colour = shown_colour;
int ticks = 0, open_windows = 0;
bool slow_paint_done = false;
HWND main_window = nullptr, question_window = nullptr, dialog_window = nullptr, popup_window = nullptr;

void now_colour(HWND hwnd, COLORREF c) {
  if (hwnd != main_window) return;
  colour = c;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (std::strcmp(mode, "slow") == 0 && !slow_paint_done) {
    slow_paint_done = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
  }
  HBRUSH brush = CreateSolidBrush(hwnd == main_window ? colour : RGB(0, 120, 120));
  RECT all;
  GetClientRect(hwnd, &all);
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  EndPaint(hwnd, &ps);
}

HWND create_window(const char16_t* title, int x, HWND owner = nullptr) {
  RECT r{0, 0, 160, 120};
  AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
  return CreateWindowExW(0, u"headless-window", title, WS_OVERLAPPEDWINDOW, x, 40, r.right - r.left, r.bottom - r.top,
                         owner, nullptr, GetModuleHandleW(nullptr), nullptr);
}

HWND show_window(HWND hwnd) {
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  return hwnd;
}

// A popup as menus show them: owned, without a frame, not activated.
void show_popup() {
  POINT at{60, 45};
  ClientToScreen(main_window, &at);
  popup_window = CreateWindowExW(WS_EX_NOACTIVATE, u"headless-window", u"popup", WS_POPUP, at.x, at.y, 40, 30, main_window,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(popup_window, SW_SHOWNOACTIVATE);
  UpdateWindow(popup_window);
}

const char* whose(HWND hwnd) { return hwnd == main_window ? "" : "other "; }

// A nested loop until the dialog is gone, the owner disabled for it, as a modal dialog runs.
void run_dialog() {
  EnableWindow(main_window, FALSE);
  dialog_window = show_window(create_window(u"dialog", 300, main_window));
  MSG msg;
  while (IsWindow(dialog_window) && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (IsWindow(main_window)) EnableWindow(main_window, TRUE);
}

// The dialog's answer, each NUL of the buffer as '|', or "cancelled".
void choose_files(HWND owner) {
  char16_t file[256] = {};
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFile = file;
  ofn.nMaxFile = 256;
  ofn.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT;
  if (!GetOpenFileNameW(&ofn)) {
    std::printf("cancelled\n");
    return;
  }
  std::string shown;
  for (size_t i = 0; i < 256 && (file[i] || (i + 1 < 256 && file[i + 1])); ++i) shown += file[i] ? char(file[i]) : '|';
  std::printf("chose %s\n", shown.c_str());
}

LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      if (!main_window) main_window = hwnd;
      ++open_windows;
      return 0;
    case WM_PAINT: paint(hwnd); return 0;
    case WM_MOUSEMOVE:
      std::printf("%smove %d %d\n", whose(hwnd), int(short(LOWORD(lparam))), int(short(HIWORD(lparam))));
      now_colour(hwnd, moved_colour);
      return 0;
    case WM_LBUTTONUP:
      std::printf("%sclick %d %d\n", whose(hwnd), int(short(LOWORD(lparam))), int(short(HIWORD(lparam))));
      now_colour(hwnd, clicked_colour);
      if (std::strcmp(mode, "modal") == 0 && hwnd == main_window && !dialog_window) run_dialog();
      if (std::strcmp(mode, "choose") == 0) choose_files(hwnd);
      return 0;
    case WM_LBUTTONDBLCLK:
      std::printf("%sdblclick %d %d\n", whose(hwnd), int(short(LOWORD(lparam))), int(short(HIWORD(lparam))));
      return 0;
    case WM_RBUTTONUP:
      std::printf("%srclick %d %d\n", whose(hwnd), int(short(LOWORD(lparam))), int(short(HIWORD(lparam))));
      if (std::strcmp(mode, "popup") == 0 && !popup_window) show_popup();
      return 0;
    case WM_KEYDOWN: {
      // the modifiers held, as the reader numbers them: 1 Ctrl, 2 Shift, 4 Alt
      int held = (GetKeyState(VK_CONTROL) < 0 ? 1 : 0) | (GetKeyState(VK_SHIFT) < 0 ? 2 : 0) | (GetKeyState(VK_MENU) < 0 ? 4 : 0);
      // and on the devices now, which a program may read instead: a user still holds them
      int now = (GetAsyncKeyState(VK_CONTROL) < 0 ? 1 : 0) | (GetAsyncKeyState(VK_SHIFT) < 0 ? 2 : 0) | (GetAsyncKeyState(VK_MENU) < 0 ? 4 : 0);
      bool modifier = wparam == VK_CONTROL || wparam == VK_SHIFT || wparam == VK_MENU;
      if (held && !modifier && now != held) std::printf("%skey %d held %d now %d\n", whose(hwnd), int(wparam), held, now);
      else if (held && !modifier) std::printf("%skey %d held %d\n", whose(hwnd), int(wparam), held);
      else std::printf("%skey %d\n", whose(hwnd), int(wparam));
      now_colour(hwnd, key_colour);
      // the owner enabled first, so that the activation can return to it
      if (hwnd == dialog_window && wparam == VK_ESCAPE) {
        EnableWindow(main_window, TRUE);
        DestroyWindow(hwnd);
      }
      if (popup_window && wparam == VK_ESCAPE) DestroyWindow(std::exchange(popup_window, nullptr));
      if (std::strcmp(mode, "slow-ticks") == 0 && wparam == 'T') SetTimer(hwnd, tick_timer, 20, nullptr);
      return 0;
    }
    case WM_MOUSEWHEEL:
      std::printf("%swheel %d\n", whose(hwnd), int(short(HIWORD(wparam))) / WHEEL_DELTA);
      now_colour(hwnd, wheel_colour);
      return 0;
    case WM_TIMER:
      // the polling timer fires for ever and draws nothing
      if (wparam == poll_timer) return 0;
      if (wparam == show_timer) {
        KillTimer(hwnd, wparam);
        show_window(hwnd);
        return 0;
      }
      if (std::strcmp(mode, "slow-ticks") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(60));
      if (++ticks == tick_count) KillTimer(hwnd, wparam);
      now_colour(hwnd, RGB(20 * ticks, 20 * ticks, 255 - 20 * ticks));
      return 0;
    case WM_CLOSE:
      std::printf("close %s\n", hwnd == main_window ? "main" : "other");
      if (std::strcmp(mode, "ask") == 0 && hwnd == main_window && !question_window) {
        question_window = show_window(create_window(u"question", 300));
        return 0;
      }
      if (hwnd == question_window) DestroyWindow(main_window);
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      if (--open_windows == 0) PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc > 1) mode = argv[1];
  WNDCLASSW wc{};
  // Double clicks only where a case asks for them: elsewhere repeated clicks stay clicks.
  if (std::strcmp(mode, "double") == 0) wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = window_proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = u"headless-window";
  RegisterClassW(&wc);
  if (std::strcmp(mode, "open") == 0)
    ShellExecuteW(nullptr, u"open", u"https://example.org/", nullptr, nullptr, SW_SHOW);
  if (std::strcmp(mode, "spawn") == 0) {
    const WCHAR* spawned[] = {u"xdg-open", u"https://example.org/", nullptr};
    _wspawnvp(_P_NOWAIT, spawned[0], spawned);
  }
  HWND first = create_window(u"main", 40);
  if (std::strncmp(mode, "hidden", 6) != 0) show_window(first);
  if (std::strcmp(mode, "hidden-then-shown") == 0) SetTimer(first, show_timer, 1000, nullptr);
  if (std::strcmp(mode, "two") == 0) show_window(create_window(u"second", 300));
  if (std::strcmp(mode, "ticks") == 0) SetTimer(main_window, tick_timer, 50, nullptr);
  if (std::strcmp(mode, "poll") == 0) SetTimer(main_window, poll_timer, 40, nullptr);
  if (argc > 2 && std::strcmp(argv[2], "tell") == 0) std::printf("shown\n");
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  std::printf("ended\n");
  return int(msg.wParam);
}
