// Slots are probed linearly from the text's hash.
#include "html/css/shared_texts.h"

#include <algorithm>
#include <utility>

#include "tool/containers/hash.h"

namespace html {

tool::ustring shared_texts::of(tool::wchars text) {
  // An empty string marks a free slot, so it cannot be stored as a text.
  if (text.empty()) return tool::ustring();
  // Growing first keeps at least half the slots free, so the probe below ends. It also makes the
  // first 64 slots; the 33rd text doubles them to 128.
  if (2 * (used_ + 1) > slots_.length()) grow();
  size_t mask = slots_.length() - 1;
  for (size_t i = tool::hash_of(text) & mask;; i = (i + 1) & mask) {
    tool::ustring& slot = slots_[i];
    if (slot.is_empty()) {
      slot = tool::ustring(text);
      ++used_;
      return slot;
    }
    if (slot.to_slice() == text) return slot;
  }
}

void shared_texts::grow() {
  tool::array<tool::ustring> old = std::move(slots_);
  slots_ = tool::array<tool::ustring>(std::max<size_t>(64, old.length() * 2));
  size_t mask = slots_.length() - 1;
  for (tool::ustring& s : old) {
    if (s.is_empty()) continue;
    // The mask has changed, so each text is placed afresh. They are all distinct, and the first
    // free slot will do without comparing.
    size_t i = tool::hash_of(s) & mask;
    while (!slots_[i].is_empty()) i = (i + 1) & mask;
    slots_[i] = std::move(s);
  }
}

}  // namespace html
