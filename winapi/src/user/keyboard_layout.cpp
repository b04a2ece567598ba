// The US layout as one table of (virtual key, scan code, character, shifted character), and
// MapVirtualKeyW over it. The numbers are those of Windows' public keyboard documentation:
// scan-code set 1, with 0xE0 marking the extended keys (the navigation block, right Control
// and Alt, keypad Enter and Divide, Num Lock, Print Screen and the Windows keys).
#include "user/keyboard_layout.h"

#include "user/key_state_bytes.h"
#include "winuser.h"

namespace winapi::user {
namespace {

// Where two rows share a scan code, the first is the one the scan code maps back to; where two
// rows share a virtual key, the first gives its scan code.
constexpr layout_key keys[] = {
    {VK_ESCAPE, 0x01, 0x1B, 0}, {'1', 0x02, '1', '!'}, {'2', 0x03, '2', '@'}, {'3', 0x04, '3', '#'},
    {'4', 0x05, '4', '$'}, {'5', 0x06, '5', '%'}, {'6', 0x07, '6', '^'}, {'7', 0x08, '7', '&'},
    {'8', 0x09, '8', '*'}, {'9', 0x0A, '9', '('}, {'0', 0x0B, '0', ')'}, {VK_OEM_MINUS, 0x0C, '-', '_'},
    {VK_OEM_PLUS, 0x0D, '=', '+'}, {VK_BACK, 0x0E, 0x08, 0}, {VK_TAB, 0x0F, 0x09, 0},
    {'Q', 0x10, 'Q', 0}, {'W', 0x11, 'W', 0}, {'E', 0x12, 'E', 0}, {'R', 0x13, 'R', 0}, {'T', 0x14, 'T', 0},
    {'Y', 0x15, 'Y', 0}, {'U', 0x16, 'U', 0}, {'I', 0x17, 'I', 0}, {'O', 0x18, 'O', 0}, {'P', 0x19, 'P', 0},
    {VK_OEM_4, 0x1A, '[', '{'}, {VK_OEM_6, 0x1B, ']', '}'}, {VK_RETURN, 0x1C, 0x0D, 0},
    {VK_LCONTROL, 0x1D, 0, 0}, {VK_CONTROL, 0x1D, 0, 0},
    {'A', 0x1E, 'A', 0}, {'S', 0x1F, 'S', 0}, {'D', 0x20, 'D', 0}, {'F', 0x21, 'F', 0}, {'G', 0x22, 'G', 0},
    {'H', 0x23, 'H', 0}, {'J', 0x24, 'J', 0}, {'K', 0x25, 'K', 0}, {'L', 0x26, 'L', 0},
    {VK_OEM_1, 0x27, ';', ':'}, {VK_OEM_7, 0x28, '\'', '"'}, {VK_OEM_3, 0x29, '`', '~'},
    {VK_LSHIFT, 0x2A, 0, 0}, {VK_SHIFT, 0x2A, 0, 0}, {VK_OEM_5, 0x2B, '\\', '|'},
    {'Z', 0x2C, 'Z', 0}, {'X', 0x2D, 'X', 0}, {'C', 0x2E, 'C', 0}, {'V', 0x2F, 'V', 0}, {'B', 0x30, 'B', 0},
    {'N', 0x31, 'N', 0}, {'M', 0x32, 'M', 0}, {VK_OEM_COMMA, 0x33, ',', '<'}, {VK_OEM_PERIOD, 0x34, '.', '>'},
    {VK_OEM_2, 0x35, '/', '?'}, {VK_RSHIFT, 0x36, 0, 0}, {VK_MULTIPLY, 0x37, '*', 0},
    {VK_LMENU, 0x38, 0, 0}, {VK_MENU, 0x38, 0, 0}, {VK_SPACE, 0x39, ' ', 0}, {VK_CAPITAL, 0x3A, 0, 0},
    {VK_F1, 0x3B, 0, 0}, {VK_F2, 0x3C, 0, 0}, {VK_F3, 0x3D, 0, 0}, {VK_F4, 0x3E, 0, 0}, {VK_F5, 0x3F, 0, 0},
    {VK_F6, 0x40, 0, 0}, {VK_F7, 0x41, 0, 0}, {VK_F8, 0x42, 0, 0}, {VK_F9, 0x43, 0, 0}, {VK_F10, 0x44, 0, 0},
    {VK_PAUSE, 0x45, 0, 0}, {VK_SCROLL, 0x46, 0, 0},
    {VK_NUMPAD7, 0x47, '7', 0}, {VK_NUMPAD8, 0x48, '8', 0}, {VK_NUMPAD9, 0x49, '9', 0}, {VK_SUBTRACT, 0x4A, '-', 0},
    {VK_NUMPAD4, 0x4B, '4', 0}, {VK_NUMPAD5, 0x4C, '5', 0}, {VK_NUMPAD6, 0x4D, '6', 0}, {VK_ADD, 0x4E, '+', 0},
    {VK_NUMPAD1, 0x4F, '1', 0}, {VK_NUMPAD2, 0x50, '2', 0}, {VK_NUMPAD3, 0x51, '3', 0}, {VK_NUMPAD0, 0x52, '0', 0},
    {VK_DECIMAL, 0x53, '.', 0}, {VK_CLEAR, 0x4C, 0, 0}, {VK_F11, 0x57, 0, 0}, {VK_F12, 0x58, 0, 0},
    // F13 to F24.
    {0x7C, 0x64, 0, 0}, {0x7D, 0x65, 0, 0}, {0x7E, 0x66, 0, 0}, {0x7F, 0x67, 0, 0}, {0x80, 0x68, 0, 0},
    {0x81, 0x69, 0, 0}, {0x82, 0x6A, 0, 0}, {0x83, 0x6B, 0, 0}, {0x84, 0x6C, 0, 0}, {0x85, 0x6D, 0, 0},
    {0x86, 0x6E, 0, 0}, {0x87, 0x76, 0, 0},
    // The extended keys; keypad Enter is a second Enter key.
    {VK_RETURN, 0xE01C, 0x0D, 0}, {VK_RCONTROL, 0xE01D, 0, 0}, {VK_DIVIDE, 0xE035, '/', 0},
    {VK_SNAPSHOT, 0xE037, 0, 0}, {VK_RMENU, 0xE038, 0, 0}, {VK_NUMLOCK, 0xE045, 0, 0},
    {VK_HOME, 0xE047, 0, 0}, {VK_UP, 0xE048, 0, 0}, {VK_PRIOR, 0xE049, 0, 0}, {VK_LEFT, 0xE04B, 0, 0},
    {VK_RIGHT, 0xE04D, 0, 0}, {VK_END, 0xE04F, 0, 0}, {VK_DOWN, 0xE050, 0, 0}, {VK_NEXT, 0xE051, 0, 0},
    {VK_INSERT, 0xE052, 0, 0}, {VK_DELETE, 0xE053, 0, 0}, {VK_LWIN, 0xE05B, 0, 0}, {VK_RWIN, 0xE05C, 0, 0},
    {VK_APPS, 0xE05D, 0, 0},
};

const layout_key* by_scan(UINT scan) {
  for (const layout_key& k : keys)
    if (k.scan == scan) return &k;
  return nullptr;
}

// A keypad key without Num Lock: the navigation key printed on it.
UINT keypad_navigation(UINT vk) {
  static constexpr BYTE navigation[] = {VK_INSERT, VK_END, VK_DOWN, VK_NEXT, VK_LEFT,
                                        VK_CLEAR,  VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR};
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return navigation[vk - VK_NUMPAD0];
  return vk == VK_DECIMAL ? VK_DELETE : vk;
}

// Control with a key: the control characters of letters and of [ \ ] (and ^ _ with Shift),
// line feed for Enter and delete for Backspace.
char16_t control_character(const layout_key& k, bool shift) {
  if (k.ch >= 'A' && k.ch <= 'Z') return char16_t(k.ch - 'A' + 1);
  switch (k.vk) {
    case VK_OEM_4: return 0x1B;
    case VK_OEM_5: return 0x1C;
    case VK_OEM_6: return 0x1D;
    case '6': return shift ? 0x1E : 0;
    case VK_OEM_MINUS: return shift ? 0x1F : 0;
    case VK_RETURN: return 0x0A;
    case VK_BACK: return 0x7F;
    case VK_SPACE: return ' ';
    default: return 0;
  }
}

}  // namespace

const layout_key* key_of_virtual_key(UINT vk) {
  for (const layout_key& k : keys)
    if (k.vk == vk) return &k;
  return nullptr;
}

UINT virtual_key_of_scan_code(UINT scan, bool num_lock) {
  const layout_key* k = by_scan(scan);
  if (!k) return 0;
  return num_lock ? k->vk : keypad_navigation(k->vk);
}

char16_t character_of_key(UINT vk, const BYTE* state) {
  bool shift = state[VK_SHIFT] & 0x80, control = state[VK_CONTROL] & 0x80, alt = state[VK_MENU] & 0x80;
  bool caps = state[VK_CAPITAL] & 0x01;
  const layout_key* k = key_of_virtual_key(vk);
  if (!k || !k->ch || (control && alt)) return 0;
  if (control) return control_character(*k, shift);
  if (k->ch >= 'A' && k->ch <= 'Z') return shift != caps ? k->ch : char16_t(k->ch + ('a' - 'A'));
  return shift && k->shifted ? k->shifted : k->ch;
}

}  // namespace winapi::user

using namespace winapi::user;

UINT MapVirtualKeyW(UINT code, UINT map_type) {
  switch (map_type) {
    case MAPVK_VK_TO_VSC:
    case MAPVK_VK_TO_VSC_EX: {
      const layout_key* k = key_of_virtual_key(code);
      if (!k) return 0;
      return map_type == MAPVK_VK_TO_VSC ? (k->scan & 0xFF) : k->scan;
    }
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX: {
      UINT vk = virtual_key_of_scan_code(code, false);
      return map_type == MAPVK_VSC_TO_VK ? sideless_key(BYTE(vk)) : vk;
    }
    case MAPVK_VK_TO_CHAR: {
      const layout_key* k = key_of_virtual_key(code);
      return k ? k->ch : 0;
    }
    default:
      return 0;
  }
}
