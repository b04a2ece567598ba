// The screen device's state. The two numbers are read and written together under a lock so
// that no reader sees one of a pair and the other of the next.
#include "gdi/screen.h"

#include <mutex>

namespace winapi {
namespace {

std::mutex dpi_lock;
screen_dpi dpi;

// What a screen device context points at; it carries no state of its own.
struct screen_device {};
screen_device the_screen;

}  // namespace

screen_dpi current_screen_dpi() {
  std::lock_guard<std::mutex> guard(dpi_lock);
  return dpi;
}

void set_screen_dpi(screen_dpi d) {
  std::lock_guard<std::mutex> guard(dpi_lock);
  dpi = d;
}

HDC screen_dc() { return reinterpret_cast<HDC>(&the_screen); }

}  // namespace winapi
