// Keyboard state flags from either key-state reading, and virtual keys normalised to the
// engine's key codes.
#include "platform/windows/key_state.h"

#include "api/key_codes.h"

namespace mswin {

namespace {

// Compared after the low byte of the message's extra information is masked off, so that byte may
// hold anything.
constexpr LPARAM touch_input_signature = 0xFF515700;

// Takes the key reading as a callable, so both public forms give the same bits; right Shift down
// yields 0x02 and 0x08 together, 0x0A.
template <class Read>
uint32_t key_state_flags(Read down) {
  uint32_t flags = 0;
  if (down(VK_CONTROL)) flags |= 0x01;
  if (down(VK_SHIFT)) flags |= 0x02;
  if (down(VK_MENU)) flags |= 0x04;
  if (down(VK_RSHIFT)) flags |= 0x08;
  if (down(VK_LWIN) || down(VK_RWIN)) flags |= 0x10;
  return flags;
}

}  // namespace

uint32_t get_key_state_async(LPARAM lparam) {
  // The top bit of the returned SHORT means "down", hence the sign test; a test for non-zero would
  // also take in the low bit, which has another meaning.
  uint32_t flags = key_state_flags([](int vk) { return GetAsyncKeyState(vk) < 0; });
  if (lparam & (1 << 24)) flags |= 0x20;
  if ((GetMessageExtraInfo() & LPARAM(0xFFFFFF00)) == touch_input_signature) flags |= 0x40;
  return flags;
}

uint32_t get_key_state() {
  return key_state_flags([](int vk) { return GetKeyState(vk) < 0; });
}

int16_t map_key_code(UINT virtual_key, LPARAM lparam) {
  bool extended = (lparam & (1 << 24)) != 0;
  switch (virtual_key) {
    case VK_SHIFT:
      // Right Shift does not set the extended bit, so the sides are told apart by the scan code in
      // bits 16-23 of lparam.
      virtual_key = MapVirtualKeyW(UINT(lparam >> 16) & 0xFF, MAPVK_VSC_TO_VK_EX);
      break;
    case VK_CONTROL:
      virtual_key = extended ? VK_RCONTROL : VK_LCONTROL;
      break;
    case VK_MENU:
      virtual_key = extended ? VK_RMENU : VK_LMENU;
      break;
    default:
      break;
  }
  return engine_api::engine_key_code(virtual_key);
}

}  // namespace mswin
