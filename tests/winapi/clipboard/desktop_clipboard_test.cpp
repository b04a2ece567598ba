// The clipboard's text with a real desktop: under an X server of the test's own (Xvfb), text
// copied here is what xclip reads from the desktop's clipboard, and text xclip puts there is
// what the clipboard here gives. It runs in a fresh process, since the sdl display binds its
// video driver once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "winapi/clipboard/clipboard_text.h"
#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

std::string command_output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

void put_text(const std::u16string& text) {
  OpenClipboard(nullptr);
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
  std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * 2);
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

using clipboard_test::clipboard_text;

// The exit code names the first step that went wrong.
int desktop_steps(const std::string& display) {
  pid_t server = fork();
  if (server == 0) {
    execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", nullptr);
    _exit(127);
  }
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  int result = 0;
  bool up = false;
  for (int i = 0; i < 100 && !up; ++i) {
    up = command_output("xclip -selection clipboard -o 2>&1").find("Can't open display") == std::string::npos;
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!up) result = 1;
  if (!result && !winapi_testing::select_display("sdl")) result = 2;
  HWND hwnd = result ? nullptr : make_window(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  pump();
  if (!result) {
    put_text(u"copied h\u00e9re");
    std::string read;
    for (int i = 0; i < 100 && read != "copied h\xC3\xA9re"; ++i) {
      read = command_output("xclip -selection clipboard -o");
      if (read != "copied h\xC3\xA9re") std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (read != "copied h\xC3\xA9re") result = 3;
  }
  if (!result) {
    // xclip stays behind to serve the selection: it must not hold our pipe.
    if (system("printf 'from xclip' | xclip -selection clipboard -i > /dev/null 2>&1") != 0) result = 5;
    std::u16string pasted;
    for (int i = 0; i < 100 && pasted != u"from xclip"; ++i) {
      pasted = clipboard_text();
      if (pasted != u"from xclip") std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (pasted != u"from xclip") result = 4;
  }
  if (hwnd) DestroyWindow(hwnd);
  // The xclip left serving the selection ends with the server. The display thread may still
  // write to the server's connection while it goes, which must not end this process first.
  signal(SIGPIPE, SIG_IGN);
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  return result;
}

TEST(DesktopClipboard, TextCrossesWithXclipUnderXvfb) {
  if (system("command -v Xvfb > /dev/null && command -v xclip > /dev/null") != 0) GTEST_SKIP() << "needs Xvfb and xclip";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string display = ":" + std::to_string(150 + getpid() % 500);
  EXPECT_EXIT(std::_Exit(desktop_steps(display)), testing::ExitedWithCode(0), "");
}

}  // namespace
