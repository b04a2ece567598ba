// Text input events into input-method steps.
#include "display/sdl_text_input.h"

#include <algorithm>

#include "base/text.h"
#include "imm.h"
#include "imm/ime_input.h"
#include "message/device_input.h"

namespace winapi::display {

namespace {

// The UTF-16 index of the code point index, clamped to the text.
size_t unit_of_point(const std::u16string& text, int point) {
  size_t i = 0;
  // A surrogate pair is one code point but two units: in an emoji followed by "a", point 1 is
  // index 2. A high surrogate at the very end counts as one unit, so the index never passes the
  // end.
  for (int n = 0; n < point && i < text.size(); ++n) i += (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size()) ? 2 : 1;
  return i;
}

}  // namespace

void text_editing(std::string_view utf8, int start, int length) {
  if (utf8.empty()) {
    if (imm::composition_open()) imm::finish_composition({});
    return;
  }
  imm::ime_step change;
  change.text = to_utf16(utf8);
  // For "abc" with start 1 and length 1, from is 1 and to is 2, so only the b becomes the target
  // clause; length 0 marks nothing.
  size_t from = unit_of_point(change.text, std::max(start, 0));
  size_t to = unit_of_point(change.text, std::max(start, 0) + std::max(length, 0));
  change.attributes.assign(change.text.size(), ATTR_INPUT);
  std::fill(change.attributes.begin() + ptrdiff_t(from), change.attributes.begin() + ptrdiff_t(to), BYTE(ATTR_TARGET_CONVERTED));
  change.cursor = LONG(from);
  change.flags = GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS;
  imm::compose(std::move(change));
}

void text_input(std::string_view utf8) {
  std::u16string text = to_utf16(utf8);
  if (imm::composition_open()) {
    imm::finish_composition(text);
    return;
  }
  // One character beyond ASCII sends the whole text, its ASCII characters included.
  if (std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x80; }))
    for (char16_t unit : text) user::character_typed(unit);
}

}  // namespace winapi::display
