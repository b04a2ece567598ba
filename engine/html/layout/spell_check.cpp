// Spell checking of ranges and subtrees. A range is checked node by node: the caret walk finds
// the visible text nodes in order, and each node's text from its first position in the range
// is handed to the checker at once, so the checker's offsets are offsets in the node's text.
// The subtree walk visits layout children with an explicit stack.
#include "html/layout/spell_check.h"

#include <algorithm>

#include "html/dom/caret_walker.h"
#include "html/dom/element_class.h"
#include "html/dom/text.h"
#include "html/layout/char_mark_ranges.h"
#include "html/layout/text_block.h"

namespace html {

namespace {

// Marks what the checker finds in the node's characters [from, to).
void spell_check_piece(view* v, tool::spell_checker* checker, node* n, int32_t from, int32_t to) {
  tool::wchars all = n->get_text_slice();
  size_t a = std::min(size_t(std::max(from, 0)), all.length), b = std::min(size_t(std::max(to, 0)), all.length);
  if (b <= a) return;
  bool touched = false;
  checker->check(all.sub(a, b - a), [&](tool::SPELL_CORRECTIVE_ACTION, uint32_t start, uint32_t length, tool::wchars) {
    // Spans reaching past the text are cut to it.
    size_t first = a + std::min<size_t>(start, b - a), last = a + std::min<size_t>(size_t(start) + length, b - a);
    for (size_t i = first; i < last; ++i)
      touched |= n->set_char_mark(int(i), marks_with(n->get_char_mark(int(i)), misspell_mark));
  });
  if (touched) invalidate_marked_text(v, n);
}

bool spell_check_visible(view* v, const bookmark& b) {
  if (!b.is_live() || !b.target->is_text()) return false;
  element* owner = b.target->get_element_self();
  return owner && owner->is_visible_up_to(v);
}

}  // namespace

bool spell_check_range(view* v, tool::spell_checker* checker, bookmark start, bookmark end) {
  if (!checker) return true;
  tool::string misspell("misspell");
  clear_marks_from_range(v, start, end, tool::slice<tool::string>(&misspell, 1));
  caret_walker walk(start, end, true);
  node_handle piece;
  node* seen = nullptr;
  int32_t piece_from = 0;
  for (bookmark at; walk.next(at);) {
    // A node's visibility is asked once, at its first position.
    if (at.target.ptr() == seen) continue;
    seen = at.target.ptr();
    if (!spell_check_visible(v, at)) continue;
    if (piece) spell_check_piece(v, checker, piece.ptr(), piece_from, piece->get_text_slice().length);
    piece = at.target;
    piece_from = at.caret_offset();
  }
  if (piece) {
    bool ends_here = end.target == piece;
    spell_check_piece(v, checker, piece.ptr(), piece_from, ends_here ? end.caret_offset() : int32_t(piece->get_text_slice().length));
  }
  return true;
}

void element::spell_check_subtree(view* v, tool::spell_checker* checker) {
  if (!checker) return;
  // Children before their parent, in layout order: the stack holds each element with a flag
  // telling whether its children were pushed already.
  tool::array<std::pair<element_handle, bool>> stack;
  stack.push({element_handle(this), false});
  element_list children;
  while (!stack.is_empty()) {
    auto& [e, expanded] = stack.last();
    if (expanded) {
      element_handle done = e;
      stack.pop();
      done->klass().spell_check(*done, v, checker);
      continue;
    }
    expanded = true;
    element_handle at = e;
    children.clear();
    at->collect_children_with_generated(children);
    for (size_t i = children.length(); i > 0; --i) stack.push({children[i - 1], false});
  }
}

void text_block::spell_check(element& e, view* v, tool::spell_checker* checker) const {
  text_block_layout_data* d = flow_of(e, v);
  if (!d || d->spell_checked) return;
  tool::handle<text_block_layout_data> hold(d);
  spell_check_range(v, checker, e.make_start_position(), e.make_end_position());
  // The marks just written drop the layout; they do not ask for another check.
  d->spell_checked = true;
}

}  // namespace html
