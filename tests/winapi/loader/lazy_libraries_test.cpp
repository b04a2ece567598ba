// The display, network and TIFF libraries are loaded on first use: windows on the null display
// never map SDL2, and libcurl with its TLS library arrives with the first request. Each run
// starts a fresh process, since another test may already have loaded them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"
#include "wininet.h"

using namespace window_test;

namespace {

bool lazy_mapped(const char* library) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(library) != std::string::npos) return true;
  return false;
}

// A request to a closed local port: it fails, but only after libcurl has been asked.
void lazy_send_request() {
  HINTERNET internet = InternetOpenA("velko-test/1.0", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  HINTERNET session = InternetConnectA(internet, "127.0.0.1", 9, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET request = HttpOpenRequestA(session, "GET", "/", nullptr, nullptr, nullptr, 0, 0);
  HttpSendRequestA(request, nullptr, 0, nullptr, 0);
  InternetCloseHandle(request);
  InternetCloseHandle(session);
  InternetCloseHandle(internet);
}

bool lazy_native_window_shown() {
  for (int i = 0; i < 5000; ++i) {
    if (winapi_testing::native_window_count() == 1) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// The exit code names the first step that went wrong.
int lazy_steps() {
  HWND shown = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  UpdateWindow(shown);
  pump();
  if (lazy_mapped("libSDL2") || lazy_mapped("libcurl") || lazy_mapped("libtiff")) return 1;
  lazy_send_request();
  if (!lazy_mapped("libcurl") || !lazy_mapped("libssl")) return 2;
  if (lazy_mapped("libSDL2")) return 3;
  DestroyWindow(shown);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (!winapi_testing::select_display("sdl")) return 4;
  HWND native = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  pump();
  if (!lazy_native_window_shown() || !lazy_mapped("libSDL2")) return 5;
  DestroyWindow(native);
  return 0;
}

TEST(LazyLibraries, DisplayAndNetworkLoadOnFirstUse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(lazy_steps()), testing::ExitedWithCode(0), "");
}

}  // namespace
