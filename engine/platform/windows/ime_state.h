// The input-method state of a window: it follows a composition, places the candidate window
// next to the caret (a system caret for the Chinese and Japanese methods, which place their
// windows by it), and completes a composition when the user clicks elsewhere. The messages
// themselves are the dispatcher's (dispatcher_ime.cpp).
#pragma once

#include <windows.h>

#include "gool/geom.h"
#include "tool/text/string.h"

namespace mswin {

class window;

// What the composition reading found.
struct composition_read {
  tool::ustring text;
  DWORD kind = 0;
};

// Languages by the low 10 bits of the keyboard layout.
enum ime_language : uint16_t { ime_chinese = 4, ime_japanese = 17, ime_korean = 18 };

class ime_state {
public:
  // WM_IME_STARTCOMPOSITION: a 1x1 caret for the Chinese and Japanese methods, then the
  // candidate window.
  void start_composition(window& w);
  // With a candidate rectangle, the window's context gets the candidate forms.
  void place_candidate_window(window& w);
  void set_candidate_window(HIMC context);
  // A running composition completes (on a mouse press).
  void complete_composition(window& w);
  // The target clause [start, end) of the composition of `length` characters; -1, -1 for none.
  void target_clause(HIMC context, LPARAM flags, size_t length, int32_t& start, int32_t& end) const;
  // The window's context is attached again; a rectangle becomes the candidate rectangle.
  bool attach_at(window& w, const gool::rect& r);
  uint16_t language() const { return uint16_t(keyboard_layout & 0x3FF); }

  uint8_t composing = 0;
  uint8_t caret_created = 0;
  uint16_t keyboard_layout = 0;
  uint8_t ime_present = 0;
  uint8_t ime_enabled = 0;
  gool::rect candidate{};
};

// Reads the string of the kind when the flags name it: false when they do not, when the
// string is empty or the answer is an error. Sizes are whole characters (an odd byte count
// drops its last byte) up to a bound; a lone surrogate reads as U+FFFD.
bool read_composition_string(HIMC context, LPARAM flags, DWORD kind, composition_read& out);

}  // namespace mswin
