// The US layout as one table of (virtual key, scan code, unshifted character), and
// MapVirtualKeyW over it. Scan codes are those of scan-code set 1; 0xE0 marks extended keys.
#include <iterator>

#include "user/keyboard_layout.h"
#include "winuser.h"

namespace winapi::user {
namespace {

// Translates between virtual keys, scan codes and characters by linear search of one constant
// table, so there is no state to lock. Each search returns the first match, which makes the order
// of entries part of the behaviour. MapVirtualKeyW picks the direction of the search from the map
// type; when going from scan code to key, it first strips the side from the key found and then,
// for the extended type, works the side out again from the scan code.
struct key {
  BYTE vk;
  // Extended keys keep 0xE0 in the high byte, as in 0xE01D for right Control.
  WORD scan;
  // Letters are stored in upper case; 0 means the key has no character.
  char16_t ch;
};

// Where two keys share a scan code, the first is the one the scan code maps back to.
constexpr key keys[] = {
    {VK_ESCAPE, 0x01, 0x1B}, {'1', 0x02, '1'}, {'2', 0x03, '2'}, {'3', 0x04, '3'}, {'4', 0x05, '4'},
    {'5', 0x06, '5'}, {'6', 0x07, '6'}, {'7', 0x08, '7'}, {'8', 0x09, '8'}, {'9', 0x0A, '9'},
    {'0', 0x0B, '0'}, {0xBD, 0x0C, '-'}, {0xBB, 0x0D, '='}, {VK_BACK, 0x0E, 0x08}, {VK_TAB, 0x0F, 0x09},
    {'Q', 0x10, 'Q'}, {'W', 0x11, 'W'}, {'E', 0x12, 'E'}, {'R', 0x13, 'R'}, {'T', 0x14, 'T'},
    {'Y', 0x15, 'Y'}, {'U', 0x16, 'U'}, {'I', 0x17, 'I'}, {'O', 0x18, 'O'}, {'P', 0x19, 'P'},
    {0xDB, 0x1A, '['}, {0xDD, 0x1B, ']'}, {VK_RETURN, 0x1C, 0x0D}, {VK_CONTROL, 0x1D, 0},
    {VK_LCONTROL, 0x1D, 0}, {'A', 0x1E, 'A'}, {'S', 0x1F, 'S'}, {'D', 0x20, 'D'}, {'F', 0x21, 'F'},
    {'G', 0x22, 'G'}, {'H', 0x23, 'H'}, {'J', 0x24, 'J'}, {'K', 0x25, 'K'}, {'L', 0x26, 'L'},
    {0xBA, 0x27, ';'}, {0xDE, 0x28, '\''}, {0xC0, 0x29, '`'}, {VK_SHIFT, 0x2A, 0}, {VK_LSHIFT, 0x2A, 0},
    {0xDC, 0x2B, '\\'}, {'Z', 0x2C, 'Z'}, {'X', 0x2D, 'X'}, {'C', 0x2E, 'C'}, {'V', 0x2F, 'V'},
    {'B', 0x30, 'B'}, {'N', 0x31, 'N'}, {'M', 0x32, 'M'}, {0xBC, 0x33, ','}, {0xBE, 0x34, '.'},
    {0xBF, 0x35, '/'}, {VK_RSHIFT, 0x36, 0}, {0x6A, 0x37, '*'}, {VK_MENU, 0x38, 0}, {VK_LMENU, 0x38, 0},
    {VK_SPACE, 0x39, ' '}, {0x14, 0x3A, 0}, {0x70, 0x3B, 0}, {0x71, 0x3C, 0}, {0x72, 0x3D, 0},
    {0x73, 0x3E, 0}, {0x74, 0x3F, 0}, {0x75, 0x40, 0}, {0x76, 0x41, 0}, {0x77, 0x42, 0},
    {0x78, 0x43, 0}, {VK_F10, 0x44, 0}, {0x90, 0x45, 0}, {0x91, 0x46, 0},
    {0x24, 0x47, 0}, {VK_UP, 0x48, 0}, {0x21, 0x49, 0}, {0x6D, 0x4A, '-'}, {VK_LEFT, 0x4B, 0},
    {0x0C, 0x4C, 0}, {VK_RIGHT, 0x4D, 0}, {0x6B, 0x4E, '+'}, {0x23, 0x4F, 0}, {VK_DOWN, 0x50, 0},
    {0x22, 0x51, 0}, {0x2D, 0x52, 0}, {VK_DELETE, 0x53, 0}, {0x7A, 0x57, 0}, {0x7B, 0x58, 0},
    {0x67, 0x47, '7'}, {0x68, 0x48, '8'}, {0x69, 0x49, '9'}, {0x64, 0x4B, '4'}, {0x65, 0x4C, '5'},
    {0x66, 0x4D, '6'}, {0x61, 0x4F, '1'}, {0x62, 0x50, '2'}, {0x63, 0x51, '3'}, {0x60, 0x52, '0'},
    {0x6E, 0x53, '.'}, {VK_RCONTROL, 0xE01D, 0}, {VK_RMENU, 0xE038, 0}, {0x6F, 0xE035, '/'},
    {VK_LWIN, 0xE05B, 0}, {VK_RWIN, 0xE05C, 0}, {0x5D, 0xE05D, 0},
};

const key* by_vk(UINT vk) {
  for (const key& k : keys)
    if (k.vk == vk) return &k;
  return nullptr;
}

const key* by_scan(UINT scan) {
  // Scan code 0x47 is listed for both 0x24 and 0x67; the first entry wins, so it gives 0x24.
  for (const key& k : keys)
    if (k.scan == scan) return &k;
  return nullptr;
}

// The key without its side: left and right Shift, Control and Alt.
UINT sideless(UINT vk) {
  switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return vk;
  }
}

// Scan codes to keys with their side told apart.
UINT sided(UINT vk, UINT scan) {
  switch (vk) {
    // Both Shift keys have plain scan codes, so the right one is known by 0x36; right Control and
    // right Alt are known by their 0xE0 prefix.
    case VK_SHIFT: return scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL: return scan == 0xE01D ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU: return scan == 0xE038 ? VK_RMENU : VK_LMENU;
    default: return vk;
  }
}

}  // namespace

char16_t character_of_key(UINT virtual_key) {
  const key* k = by_vk(virtual_key);
  if (!k) return 0;
  // Only letters are shifted to lower case, 'Q' to 'q'; digits, punctuation and 0 pass through
  // unchanged.
  return k->ch >= 'A' && k->ch <= 'Z' ? char16_t(k->ch + ('a' - 'A')) : k->ch;
}

}  // namespace winapi::user

using namespace winapi::user;

UINT MapVirtualKeyW(UINT code, UINT map_type) {
  switch (map_type) {
    case MAPVK_VK_TO_VSC:
    case MAPVK_VK_TO_VSC_EX: {
      const key* k = by_vk(code);
      if (!k) return 0;
      // The plain type drops the 0xE0 prefix, so right Control gives 0x1D, the same as left
      // Control; the extended type returns 0xE01D.
      return map_type == MAPVK_VK_TO_VSC ? (k->scan & 0xFF) : k->scan;
    }
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX: {
      const key* k = by_scan(code);
      if (!k) return 0;
      UINT vk = sideless(k->vk);
      // 0x36 finds VK_RSHIFT, which sideless turns into VK_SHIFT. The plain type returns that, and
      // the extended type gets VK_RSHIFT back from sided.
      return map_type == MAPVK_VSC_TO_VK ? vk : sided(vk, code);
    }
    case MAPVK_VK_TO_CHAR: {
      const key* k = by_vk(code);
      // Letters stay in upper case here, unlike in character_of_key. An unknown key and a key
      // without a character both give 0.
      return k ? k->ch : 0;
    }
    default:
      return 0;
  }
}
