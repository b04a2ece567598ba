// The screen device's state. The numbers are read and written together under a lock so
// that no reader sees one of a pair and the other of the next.
#include "gdi/screen.h"

#include <mutex>

namespace winapi {
namespace {

std::mutex screen_lock;
screen_dpi dpi;
screen_millimetres millimetres;

// What a screen device context points at; it carries no state of its own.
struct screen_device {};
screen_device the_screen;

template <class T>
T read_screen_state(const T& state) {
  std::lock_guard<std::mutex> guard(screen_lock);
  return state;
}

template <class T>
void write_screen_state(T& state, const T& value) {
  std::lock_guard<std::mutex> guard(screen_lock);
  state = value;
}

}  // namespace

screen_dpi current_screen_dpi() { return read_screen_state(dpi); }
void set_screen_dpi(screen_dpi d) { write_screen_state(dpi, d); }
screen_millimetres current_screen_millimetres() { return read_screen_state(millimetres); }
void set_screen_millimetres(screen_millimetres size) { write_screen_state(millimetres, size); }

HDC screen_dc() { return reinterpret_cast<HDC>(&the_screen); }

}  // namespace winapi
