// GTK's file chooser with a real desktop: under an X server of the test's own (Xvfb) with the
// sdl display, xdotool types into the chooser. A typed path is the answer, Escape cancels, and
// a save over an existing file asks before it answers; meanwhile the owner is disabled and its
// thread keeps serving its messages. It runs in a fresh process, since the sdl display binds its
// video driver once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <future>
#include <string>
#include <thread>

#include <windows.h>

#include "commdlg.h"
#include "support/temp_folder.h"
#include "winapi_testing.h"

namespace {

using namespace std::chrono_literals;

bool keys(const std::string& arguments) { return system(("timeout 10 xdotool " + arguments + " > /dev/null 2>&1").c_str()) == 0; }

// Focuses the chooser of that title once it is shown.
bool focus_chooser(const std::string& title) {
  return keys("search --sync --name '^" + title + "$' windowfocus --sync");
}

// The location entry opens a moment after its key; text typed before would go to the list.
bool open_location() {
  if (!keys("key ctrl+l")) return false;
  std::this_thread::sleep_for(300ms);
  return true;
}

// The entry takes the typed text before the key that accepts it.
bool type_and_enter(const std::string& text) {
  if (!keys("type --delay 12 '" + text + "'")) return false;
  std::this_thread::sleep_for(300ms);
  return keys("key Return");
}

struct chooser_answer {
  BOOL chosen = FALSE;
  std::string path;
  bool owner_enabled_after = false;
};

// The path typed into the location entry until the dialog answers: the entry opens a moment
// after its key, later on a loaded machine, and text typed before it goes to the list.
bool typed_until_answered(std::future<chooser_answer>& answer, const std::string& path) {
  for (int tries = 0; tries < 4; ++tries) {
    if (!open_location() || !keys("key ctrl+a") || !type_and_enter(path)) return false;
    if (answer.wait_for(3s) == std::future_status::ready) return true;
  }
  return false;
}

// Replace in the question, asked again until the answer comes: a loaded machine may show the
// question after the first key.
bool replace_answered(std::future<chooser_answer>& saved) {
  for (int tries = 0; tries < 20; ++tries) {
    if (!keys("key alt+r")) return false;
    if (saved.wait_for(500ms) == std::future_status::ready) return true;
  }
  return false;
}

// The owner's timer ticks that its thread took while the owner was disabled.
std::atomic<int> ticks_while_disabled{0};

LRESULT CALLBACK owner_proc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_TIMER && !IsWindowEnabled(hwnd)) ++ticks_while_disabled;
  return DefWindowProcW(hwnd, message, w, l);
}

// An owner window of the dialog's thread, with a timer its thread must keep serving.
HWND make_owner() {
  WNDCLASSW c{};
  c.lpfnWndProc = owner_proc;
  c.lpszClassName = u"chooser-owner";
  RegisterClassW(&c);
  HWND owner = CreateWindowExW(0, u"chooser-owner", u"owner", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  SetTimer(owner, 1, 20, nullptr);
  return owner;
}

chooser_answer ask(bool save, const char16_t* title) {
  std::u16string file(1024, u'\0');
  HWND owner = make_owner();
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = DWORD(file.size());
  ofn.lpstrTitle = title;
  ofn.Flags = OFN_EXPLORER | (save ? OFN_OVERWRITEPROMPT : 0);
  chooser_answer answer;
  answer.chosen = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  for (char16_t c : file.substr(0, file.find(u'\0'))) answer.path += char(c);
  answer.owner_enabled_after = IsWindowEnabled(owner);
  DestroyWindow(owner);
  return answer;
}

// The dialog on a thread of its own, left behind when the step fails: the process ends anyway.
std::future<chooser_answer> ask_aside(bool save, const char16_t* title) {
  auto promise = std::make_shared<std::promise<chooser_answer>>();
  std::future<chooser_answer> answer = promise->get_future();
  std::thread([=] { promise->set_value(ask(save, title)); }).detach();
  return answer;
}

// The exit code names the first step that went wrong. The X server ends with the process, not
// before it: GTK would answer the server's end by ending the process itself.
int chooser_steps(const std::string& folder) {
  // The server picks a free display and writes its number: a number of our own choosing could
  // be another test's server, or a dead one's lock file.
  int numbers[2];
  if (pipe(numbers) != 0) return 1;
  if (fork() == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(numbers[0]);
    std::string fd = std::to_string(numbers[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp", nullptr);
    _exit(127);
  }
  close(numbers[1]);
  std::string display = ":";
  char c;
  while (read(numbers[0], &c, 1) == 1 && c >= '0' && c <= '9') display += c;
  close(numbers[0]);
  if (display.size() < 2) return 1;
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("GDK_BACKEND", "x11", 1);
  setenv("GTK_USE_PORTAL", "0", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  setenv("GSETTINGS_BACKEND", "memory", 1);
  setenv("HOME", folder.c_str(), 1);
  bool up = false;
  for (int i = 0; i < 100 && !up; ++i) {
    up = system("xdotool getmouselocation > /dev/null 2>&1") == 0;
    if (!up) std::this_thread::sleep_for(50ms);
  }
  int result = up ? 0 : 1;
  if (!result && !winapi_testing::select_display("sdl")) result = 2;
  const std::string existing = folder + "/existing.txt";
  std::ofstream(existing) << "kept";
  if (!result) {
    auto typed = ask_aside(false, u"Pick a file");
    if (!focus_chooser("Pick a file"))
      result = 3;
    else if (!typed_until_answered(typed, existing))
      result = 4;
    else if (chooser_answer a = typed.get(); a.path != existing || !a.owner_enabled_after || ticks_while_disabled == 0)
      result = 10;
  }
  if (!result) {
    auto cancelled = ask_aside(false, u"Cancel it");
    if (!focus_chooser("Cancel it") || !keys("key Escape")) result = 5;
    else if (cancelled.wait_for(10s) != std::future_status::ready || cancelled.get().chosen) result = 6;
  }
  if (!result) {
    auto saved = ask_aside(true, u"Save it");
    if (!focus_chooser("Save it") || !keys("key ctrl+a") || !type_and_enter(existing))
      result = 7;
    // The question comes first: no answer until it is answered.
    else if (saved.wait_for(500ms) != std::future_status::timeout)
      result = 8;
    else if (!replace_answered(saved) || saved.get().path != existing)
      result = 9;
  }
  return result;
}

TEST(DesktopChooser, TypedEscapedAndAskedBeforeReplacingUnderXvfb) {
  if (system("command -v Xvfb > /dev/null && command -v xdotool > /dev/null") != 0)
    GTEST_SKIP() << "needs Xvfb and xdotool to show and drive the desktop's file chooser";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  winapi_test::temp_folder folder;
  EXPECT_EXIT(std::_Exit(chooser_steps(folder.path().string())), testing::ExitedWithCode(0), "");
}

}  // namespace
