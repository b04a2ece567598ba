// Recording key changes in key state arrays, with the keys that have two sides.
#include "user/key_state_bytes.h"

#include "winuser.h"

namespace winapi::user {
namespace {

// The left and right keys of a key without side; false for other keys.
bool sides_of(BYTE plain, BYTE& left, BYTE& right) {
  switch (plain) {
    case VK_SHIFT: left = VK_LSHIFT, right = VK_RSHIFT; return true;
    case VK_CONTROL: left = VK_LCONTROL, right = VK_RCONTROL; return true;
    case VK_MENU: left = VK_LMENU, right = VK_RMENU; return true;
    default: return false;
  }
}

void set_down(BYTE& state, bool down) {
  if (down && !(state & 0x80)) state ^= 0x01;
  state = BYTE((state & 0x7F) | (down ? 0x80 : 0));
}

}  // namespace

BYTE sideless_key(BYTE vk) {
  switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return vk;
  }
}

void record_key(BYTE* state, BYTE vk, bool down) {
  set_down(state[vk], down);
  BYTE plain = sideless_key(vk), left, right;
  if (plain != vk && sides_of(plain, left, right)) set_down(state[plain], ((state[left] | state[right]) & 0x80) != 0);
}

}  // namespace winapi::user
