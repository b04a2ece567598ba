// Pointer contacts and their messages. A contact belongs to the window under it when it goes
// down (the deepest one, child windows included) for the rest of its life, as the system's
// implicit pointer capture does; the first contact that is down is the primary one. The
// messages are posted, so that they keep their order with the rest of the window's messages.
#include "message/pointer_input.h"

#include <map>
#include <mutex>

namespace winapi::user {
namespace {

struct contact {
  POINTER_INPUT_TYPE type = PT_TOUCH;
  HWND window = nullptr;
  bool primary = false;
  POINT at{};
};

struct contact_table {
  std::mutex lock;
  std::map<UINT32, contact> contacts;
};

contact_table& contacts() {
  static contact_table* t = new contact_table;
  return *t;
}

}  // namespace

void pointer_changed(UINT32 id, POINTER_INPUT_TYPE type, POINT screen, contact_phase phase) {
  contact c;
  {
    contact_table& t = contacts();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.contacts.find(id);
    if (phase == contact_phase::down || it == t.contacts.end()) {
      bool first = t.contacts.empty();
      c = contact{type, WindowFromPoint(screen), first, screen};
      t.contacts[id] = c;
    } else {
      it->second.at = screen;
      c = it->second;
    }
    if (phase == contact_phase::up) t.contacts.erase(id);
  }
  if (!c.window) return;
  DWORD flags = POINTER_MESSAGE_FLAG_INRANGE | (c.primary ? POINTER_MESSAGE_FLAG_PRIMARY : 0) |
                (phase == contact_phase::up ? 0 : POINTER_MESSAGE_FLAG_INCONTACT);
  WPARAM w = MAKEWPARAM(WORD(id), WORD(flags));
  LPARAM l = MAKELPARAM(WORD(int16_t(screen.x)), WORD(int16_t(screen.y)));
  UINT message = phase == contact_phase::up ? WM_POINTERUP : phase == contact_phase::moved ? WM_POINTERUPDATE
                 : type == PT_TOUCHPAD                     ? DM_POINTERHITTEST
                                                           : WM_POINTERDOWN;
  PostMessageW(c.window, message, w, l);
}

bool pointer_position(UINT32 id, POINT& screen) {
  contact_table& t = contacts();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.contacts.find(id);
  if (it == t.contacts.end()) return false;
  screen = it->second.at;
  return true;
}

}  // namespace winapi::user

BOOL GetPointerType(UINT32 pointer_id, POINTER_INPUT_TYPE* type) {
  if (!type) return FALSE;
  winapi::user::contact_table& t = winapi::user::contacts();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.contacts.find(pointer_id);
  if (it != t.contacts.end()) {
    *type = it->second.type;
    return TRUE;
  }
  // The mouse is a pointer too: identifier 1, as the system numbers it.
  if (pointer_id == 1) {
    *type = PT_MOUSE;
    return TRUE;
  }
  return FALSE;
}
