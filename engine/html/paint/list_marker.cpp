// Marker texts of list items and the marker record kept in an item's layout data.
#include "html/paint/list_marker.h"

#include <cstdio>

#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "tool/text/list_markers.h"

namespace html {

// A character type is encoded straight to UTF-16 and returned. Counter types build narrow text
// first, widened once at the end. Bullets, none and tree_line reach the default case.
tool::ustring list_marker_text(int32_t type, int64_t number) {
  using namespace list_type;
  if (is_character(type)) {
    char32_t c = char32_t(type);
    // Surrogate halves and values above 0x10FFFF are no characters, so they give an empty text.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
    char16_t units[2] = {char16_t(c), 0};
    if (c < 0x10000) return tool::ustring(tool::wchars(units, 1));
    // Above 0xFFFF the character takes a surrogate pair: 0x1F600 less 0x10000 is 0xF600, giving
    // 0xD83D and 0xDE00.
    units[0] = char16_t(0xD800 + ((c - 0x10000) >> 10));
    units[1] = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    return tool::ustring(tool::wchars(units, 2));
  }
  tool::string narrow;
  switch (type) {
    case decimal:
    case index: {
      char digits[32];
      // A 64-bit number takes at most 20 characters with its sign, so the buffer never truncates
      // and n is the real length.
      int n = std::snprintf(digits, sizeof digits, type == decimal ? "%lld." : "%lld", static_cast<long long>(number));
      narrow = tool::string(tool::chars(digits, size_t(n)));
      break;
    }
    case lower_roman:
    case upper_roman: narrow = tool::roman_numeral(number, type == upper_roman) + tool::chars("."); break;
    case lower_alpha:
    case upper_alpha: narrow = tool::alpha_numeral(number, type == upper_alpha) + tool::chars("."); break;
    default: return {};
  }
  return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(narrow.c_str()), narrow.length()));
}

bool list_marker::update(int32_t new_type, int32_t new_number) {
  // A fresh record holds type 0 and number 0; without "made" a first update with those values
  // would pass for unchanged.
  if (made && type == new_type && number == new_number) return false;
  type = new_type;
  number = new_number;
  made = true;
  text = list_marker_text(type, number);
  return true;
}

list_marker* list_marker_of(element* e) {
  if (!e || !e->has_layout_data()) return nullptr;
  // Taken by reference, so that a new record lands in the layout data, which owns it; the caller
  // gets a borrowed pointer.
  tool::handle<tool::resource>& slot = e->layout->list_marker_record;
  if (!slot) slot = new list_marker();
  return static_cast<list_marker*>(slot.ptr());
}

}  // namespace html
