// The process's device state, under one lock: input arrives from tests and from the display
// thread while window threads read it.
#include "user/device_state.h"

#include <cstring>
#include <mutex>

#include "user/key_state_bytes.h"

namespace winapi::user {
namespace {

// Mouse buttons share `keys` with the keyboard, each under its physical code. The swap is applied
// only when the state is read, so turning it on or off never rewrites a byte.
struct devices {
  std::mutex lock;
  BYTE keys[256] = {};
  bool swapped = false;
  LPARAM extra = 0;
  bool alt_alone = false;  // Alt is down and no other key was pressed since
};

devices& the_devices() {
  static devices* d = new devices;  // input may arrive while the process ends
  return *d;
}

// Runs `use` on the devices under their lock.
template <class Use>
auto with_devices(Use use) {
  // The mutex is not recursive, so `use` must not call another function that comes through here;
  // mouse_key_flags reads `d.swapped` directly for that reason.
  devices& d = the_devices();
  std::lock_guard<std::mutex> guard(d.lock);
  return use(d);
}

}  // namespace

key_change change_device_key(BYTE vk, bool down) {
  return with_devices([&](devices& d) {
    // `was_down` has to be taken before record_key overwrites the byte.
    key_change change{(d.keys[vk] & 0x80) != 0, false, false, false};
    bool alt_key = sideless_key(vk) == VK_MENU;
    record_key(d.keys, vk, down);
    // Read from the sideless bytes after the change: with both Alt keys down, releasing the left
    // one still gives `alt` true.
    change.alt = (d.keys[VK_MENU] & 0x80) != 0;
    change.control = (d.keys[VK_CONTROL] & 0x80) != 0;
    // Uses the flag as the earlier events left it, before the next statement clears it on the
    // release.
    change.lone_alt_up = alt_key && !down && d.alt_alone;
    // A repeat of a held Alt keeps the flag: after Alt down, F down, Alt repeat it stays false, so
    // the release is not a lone one.
    if (alt_key) d.alt_alone = down && (change.was_down ? d.alt_alone : true);
    else if (down) d.alt_alone = false;
    return change;
  });
}

BYTE device_key_state(BYTE vk) {
  return with_devices([&](devices& d) { return d.keys[vk]; });
}

UINT logical_button(UINT physical_button) {
  if (!buttons_swapped()) return physical_button;
  if (physical_button == VK_LBUTTON) return VK_RBUTTON;
  return physical_button == VK_RBUTTON ? VK_LBUTTON : physical_button;
}

WPARAM mouse_key_flags() {
  return with_devices([](devices& d) {
    auto down = [&](BYTE vk) { return (d.keys[vk] & 0x80) != 0; };
    // While swapped, MK_LBUTTON comes from the physical right button's byte.
    BYTE left = d.swapped ? VK_RBUTTON : VK_LBUTTON, right = d.swapped ? VK_LBUTTON : VK_RBUTTON;
    WPARAM flags = 0;
    if (down(left)) flags |= MK_LBUTTON;
    if (down(right)) flags |= MK_RBUTTON;
    if (down(VK_SHIFT)) flags |= MK_SHIFT;
    if (down(VK_CONTROL)) flags |= MK_CONTROL;
    if (down(VK_MBUTTON)) flags |= MK_MBUTTON;
    if (down(VK_XBUTTON1)) flags |= MK_XBUTTON1;
    if (down(VK_XBUTTON2)) flags |= MK_XBUTTON2;
    return flags;
  });
}

bool buttons_swapped() {
  return with_devices([](devices& d) { return d.swapped; });
}

void set_buttons_swapped(bool swapped) {
  with_devices([&](devices& d) { d.swapped = swapped; });
}

LPARAM next_input_extra_info() {
  return with_devices([](devices& d) { return d.extra; });
}

void set_next_input_extra_info(LPARAM extra) {
  with_devices([&](devices& d) { d.extra = extra; });
}

void reset_device_state() {
  with_devices([](devices& d) {
    std::memset(d.keys, 0, sizeof d.keys);
    d.swapped = false;
    d.extra = 0;
    d.alt_alone = false;
  });
}

}  // namespace winapi::user
