// The display of the process: chosen by VELKO_DISPLAY ("null", the default, or "sdl") when
// first needed; tests may switch while no window exists, and the monitors then become the new
// display's. Also the message that tells a window its native window is gone.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "display/display.h"
#include "display/displays.h"
#include "user/monitors.h"

namespace winapi::display {
namespace {

std::mutex choice_lock;
std::atomic<display*> chosen{nullptr};

display* make(const char* name) {
  if (!name || !*name || std::strcmp(name, "null") == 0) return &null_display();
  if (std::strcmp(name, "sdl") == 0) return &sdl_display();
  return nullptr;
}

}  // namespace

display& current_display() {
  if (display* d = chosen.load(std::memory_order_acquire)) return *d;
  std::lock_guard<std::mutex> guard(choice_lock);
  if (!chosen.load()) {
    display* d = make(std::getenv("VELKO_DISPLAY"));
    chosen.store(d ? d : &null_display(), std::memory_order_release);
  }
  return *chosen.load();
}

UINT native_window_lost_message() {
  static const UINT message = RegisterWindowMessageW(u"velko-native-window-lost");
  return message;
}

bool select_display(const char* name) {
  display* d = make(name);
  if (!d) return false;
  {
    std::lock_guard<std::mutex> guard(choice_lock);
    chosen.store(d, std::memory_order_release);
  }
  user::reset_monitors();
  return true;
}

}  // namespace winapi::display
