/*
 * Turns pointer messages into mouse input through a map of contacts keyed by pointer id, with one
 * lock held for the whole of each call. A primary down only records its point; the first update or
 * the up presses the button, and the up releases it and drops the entry. contact_manipulated marks
 * an entry instead of erasing it, and its remaining messages then make no mouse input.
 */
#include "user/touch_mouse.h"

#include <map>
#include <mutex>

#include "message/device_input.h"
#include "user/cursor_position.h"

namespace winapi::user {
namespace {

struct touch_contact {
  POINT down_at{};
  bool pressed = false;
  bool manipulated = false;
};

struct touch_contacts {
  std::mutex lock;
  std::map<UINT32, touch_contact> by_id;
};

touch_contacts& contacts_of_touch() {
  // Never destroyed, so it outlasts static destructors that may still run while messages arrive.
  static auto* t = new touch_contacts;
  return *t;
}

void touch_mouse_at(POINT p) {
  POINT now = cursor_position();
  // Sends no move when the cursor is already there.
  if (p.x != now.x || p.y != now.y) mouse_moved(p, touch_mouse_extra_info);
}
void touch_button(bool down) { mouse_button_changed(VK_LBUTTON, down, touch_mouse_extra_info); }

void press_once(touch_contact& c) {
  if (c.pressed) return;
  c.pressed = true;
  // The press lands where the contact went down, not where it is now, so a drag starts from the
  // right point.
  touch_mouse_at(c.down_at);
  touch_button(true);
}

}  // namespace

void default_pointer_message(UINT message, WPARAM wparam, LPARAM lparam) {
  UINT32 id = GET_POINTERID_WPARAM(wparam);
  POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  touch_contacts& t = contacts_of_touch();
  std::lock_guard<std::mutex> guard(t.lock);
  // A down is a touch screen's: a touchpad's contact starts with DM_POINTERHITTEST.
  if (message == WM_POINTERDOWN) {
    if (IS_POINTER_PRIMARY_WPARAM(wparam)) t.by_id[id] = {at};
    return;
  }
  auto it = t.by_id.find(id);
  if (it == t.by_id.end() || it->second.manipulated) {
    if (it != t.by_id.end() && message == WM_POINTERUP) t.by_id.erase(it);
    return;
  }
  if (message == WM_POINTERUPDATE) {
    press_once(it->second);
    touch_mouse_at(at);
  } else if (message == WM_POINTERUP) {
    // A tap without updates gets its press here, just before the release.
    press_once(it->second);
    touch_mouse_at(at);
    touch_button(false);
    t.by_id.erase(it);
  }
}

void contact_manipulated(UINT32 id) {
  touch_contacts& t = contacts_of_touch();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.by_id.find(id);
  if (it == t.by_id.end()) return;  // not one that makes a mouse
  if (it->second.pressed) touch_button(false);
  it->second.pressed = false;
  it->second.manipulated = true;
}

}  // namespace winapi::user
