// RegisterHotKey and UnregisterHotKey over one process-wide table of registrations. Windows
// that are gone lose theirs at the next registration or press, so a destroyed window's
// combinations are free again.
#include "user/hot_keys.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/last_error.h"
#include "user/device_state.h"
#include "winerror.h"

namespace winapi::user {
namespace {

// Masking with these bits drops MOD_NOREPEAT, so a stored combination can be compared directly
// with held_modifiers.
constexpr UINT modifier_bits = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

// No two entries share a key with its modifiers, nor a window with its id; RegisterHotKey refuses
// both.
struct hot_key {
  HWND hwnd;
  int id;
  UINT modifiers;  // without MOD_NOREPEAT
  bool no_repeat;
  UINT virtual_key;
};

std::mutex& hot_key_lock() {
  static std::mutex lock;
  return lock;
}

// Callers hold hot_key_lock for as long as they use the reference or an iterator into it.
std::vector<hot_key>& hot_keys() {
  static std::vector<hot_key> keys;
  return keys;
}

// Entries with a null window are kept, since they belong to no window that could go away.
void forget_gone_windows() {
  std::erase_if(hot_keys(), [](const hot_key& k) { return k.hwnd && !IsWindow(k.hwnd); });
}

bool held(BYTE vk) { return (device_key_state(vk) & 0x80) != 0; }

UINT held_modifiers() {
  UINT m = 0;
  if (held(VK_LMENU) || held(VK_RMENU)) m |= MOD_ALT;
  if (held(VK_LCONTROL) || held(VK_RCONTROL)) m |= MOD_CONTROL;
  if (held(VK_LSHIFT) || held(VK_RSHIFT)) m |= MOD_SHIFT;
  if (held(VK_LWIN) || held(VK_RWIN)) m |= MOD_WIN;
  return m;
}

}  // namespace

bool take_hot_key(UINT virtual_key, bool repeat) {
  hot_key found{};
  {
    std::lock_guard<std::mutex> guard(hot_key_lock());
    forget_gone_windows();
    UINT modifiers = held_modifiers();
    auto& keys = hot_keys();
    auto it = std::find_if(keys.begin(), keys.end(), [&](const hot_key& k) {
      // The held modifiers must match exactly: Ctrl+F5 is not taken while Shift is held as well.
      return k.virtual_key == virtual_key && k.modifiers == modifiers;
    });
    if (it == keys.end()) return false;
    // Copied so that the message can be posted after the lock is released, when the entry may
    // already be erased.
    found = *it;
  }
  // A suppressed repeat still returns true, so the key stays taken. For Ctrl+F5, lParam is
  // 0x00740002: the key in the high word, the modifiers in the low.
  if (!(repeat && found.no_repeat))
    PostMessageW(found.hwnd, WM_HOTKEY, WPARAM(found.id), MAKELPARAM(found.modifiers, found.virtual_key));
  return true;
}

}  // namespace winapi::user

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtual_key) {
  using namespace winapi::user;
  if (hwnd && !IsWindow(hwnd)) return winapi::fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  if (virtual_key == 0 || virtual_key > 0xFE) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  std::lock_guard<std::mutex> guard(hot_key_lock());
  forget_gone_windows();
  auto& keys = hot_keys();
  UINT wanted = modifiers & modifier_bits;
  // A combination is refused whichever window holds it, and MOD_NOREPEAT does not make it
  // different; an id only clashes within the same window.
  bool taken = std::any_of(keys.begin(), keys.end(), [&](const hot_key& k) {
    return (k.virtual_key == virtual_key && k.modifiers == wanted) || (k.hwnd == hwnd && k.id == id);
  });
  if (taken) return winapi::fail(ERROR_HOTKEY_ALREADY_REGISTERED, FALSE);
  keys.push_back({hwnd, id, wanted, (modifiers & MOD_NOREPEAT) != 0, virtual_key});
  return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
  using namespace winapi::user;
  std::lock_guard<std::mutex> guard(hot_key_lock());
  auto& keys = hot_keys();
  // Both window and id must match, so a registration made with a null window is removed with a
  // null window.
  auto it = std::find_if(keys.begin(), keys.end(), [&](const hot_key& k) { return k.hwnd == hwnd && k.id == id; });
  if (it == keys.end()) return winapi::fail(ERROR_HOTKEY_NOT_REGISTERED, FALSE);
  keys.erase(it);
  return TRUE;
}
