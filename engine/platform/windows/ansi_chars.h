// Characters of a non-Unicode window's WM_CHAR, which arrive one byte at a time in the input
// code page: a lead byte of a double-byte page waits for its trail byte, and the pair converts
// as one character.
#pragma once

#include <windows.h>

namespace mswin {

class ansi_char_decoder {
public:
  // False while the byte is a lead byte waiting for its trail; else true with the character
  // (U+FFFD for bytes the page does not map).
  bool feed(UINT code_page, BYTE byte, char16_t& out);

private:
  BYTE lead_ = 0;
  bool pending_ = false;
};

}  // namespace mswin
