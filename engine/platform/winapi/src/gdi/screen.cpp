// The screen device's state. The numbers are read and written together under a lock so
// that no reader sees one of a pair and the other of the next.
#include "gdi/screen.h"

#include <mutex>

namespace winapi {
namespace {

std::mutex dpi_lock;
screen_dpi dpi;
screen_millimetres millimetres;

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

screen_millimetres current_screen_millimetres() {
  std::lock_guard<std::mutex> guard(dpi_lock);
  return millimetres;
}

void set_screen_millimetres(screen_millimetres size) {
  std::lock_guard<std::mutex> guard(dpi_lock);
  millimetres = size;
}

HDC screen_dc() { return reinterpret_cast<HDC>(&the_screen); }

}  // namespace winapi
