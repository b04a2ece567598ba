// Reading the element's text nodes. Each node's characters are copied when it is reached;
// the character marks a previous run put on it are cleared then, and its laying-out element
// drops its layout so that they disappear from the screen.
#include "xdomjs/modules/tokenizer_stream.h"

#include "html/dom/element.h"
#include "html/dom/text.h"

namespace qjs {

element_xtok_stream::element_xtok_stream(html::element* root, html::view* v) : walker_(root), view_(v) {}

bool element_xtok_stream::island_end_ahead() const {
  size_t n = island_end.length();
  if (n == 0 || chunk_.length() - at_ < n) return false;
  return tool::wchars(chunk_.data() + at_, n) == island_end.to_slice();
}

char16_t element_xtok_stream::get_char() {
  if (at_ < chunk_.length()) {
    if (island_end_ahead()) return island_end_mark;
    char16_t c = chunk_[at_++];
    if (c == u'\n') ++line_;
    return c;
  }
  if (!ended_ && next_chunk()) {
    ++line_;
    return u'\n';
  }
  ended_ = true;
  return 0;
}

bool element_xtok_stream::next_chunk() {
  // A node taken out of the element leads nowhere that belongs to it.
  if (current_ && !current_->is_inside(walker_.root.ptr(), false)) return false;
  for (html::node_handle n; walker_.next(n);) {
    if (!n->is_text()) continue;
    auto* t = static_cast<html::text*>(n.ptr());
    chunk_.assign(t->chars.to_slice());
    at_ = 0;
    current_ = n;
    if (!t->marks.is_empty()) {
      t->marks.clear();
      html::element* owner = t->get_owner_behavior_root();
      if (owner && view_) owner->drop_layout(view_);
    }
    return true;
  }
  return false;
}

}  // namespace qjs
