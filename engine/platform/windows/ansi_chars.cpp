// The byte-wise decoder of WM_CHAR for non-Unicode windows.
#include "platform/windows/ansi_chars.h"

namespace mswin {

bool ansi_char_decoder::feed(UINT code_page, BYTE byte, char16_t& out) {
  char bytes[2];
  int length = 0;
  // Whatever byte follows a lead byte is taken as its trail, untested: on code page 932, 0x82
  // returns false, then 0xA0 completes the pair as U+3042.
  if (pending_) {
    bytes[length++] = char(lead_);
    pending_ = false;
  } else if (IsDBCSLeadByteEx(code_page, byte)) {
    lead_ = byte;
    pending_ = true;
    return false;
  }
  bytes[length++] = char(byte);
  WCHAR wide[2] = {};
  if (MultiByteToWideChar(code_page, 0, bytes, length, wide, 2) < 1) wide[0] = 0xFFFD;
  out = wide[0];
  return true;
}

}  // namespace mswin
