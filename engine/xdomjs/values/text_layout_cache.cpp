// The ring of laid-out texts: lookup walks the kept entries from the oldest.
#include "xdomjs/values/text_layout_cache.h"

namespace qjs {

// Looks up by text content but by identity of element and style; add does not check for an equal
// entry, so among duplicates the oldest answers.
gool::text_layout* text_layout_cache::find(tool::wchars text, const html::element* host, const html::style* style) const {
  for (uint32_t i = 0, at = oldest_; i < count_; ++i, at = (at + 1) % capacity) {
    const entry& e = entries_[at];
    if (e.style.ptr() == style && e.host.ptr() == host && e.text.to_slice() == text) return e.layout.ptr();
  }
  return nullptr;
}

void text_layout_cache::add(tool::wchars text, html::element* host, html::style* style, gool::text_layout* layout) {
  entries_[next_] = {tool::ustring(text), host, style, layout};
  next_ = (next_ + 1) % capacity;
  // The 256th add wraps next_ to 0 and sets full_; the 257th overwrites slot 0 and moves oldest_
  // to 1.
  if (full_) oldest_ = next_;
  else if (++count_ == capacity) full_ = true;
}

void text_layout_cache::clear() {
  for (entry& e : entries_) e = {};
  oldest_ = next_ = count_ = 0;
  full_ = false;
}

}  // namespace qjs
