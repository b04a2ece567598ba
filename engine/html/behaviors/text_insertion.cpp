/*
 * Works out where typed or pasted text goes in the tree and what a new paragraph looks like, as
 * helpers for the editing actions. The position routines climb from a bookmark towards the root,
 * testing the kind of each tag, and hand the new place back through the caller's bookmark. They
 * leave the document itself alone: the only elements altered are fresh copies. The slice routines
 * at the end cut pasted text into lines and count its characters without copying any text.
 */
#include "html/behaviors/text_insertion.h"

#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/lifting.h"
#include "html/behaviors/tag_tests.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"

namespace html::behavior {

element_handle bare_copy(const element* e, bool with_attributes) {
  element_handle copy = e->clone_element(false, with_attributes);
  // The caret's place a shallow copy of a paragraph gets is the caller's to give.
  copy->dispose_children(nullptr);
  return copy;
}

element_handle clone_for_new_paragraph(const element* e) {
  element_handle copy = bare_copy(e, false);
  uint32_t tag = e->tag_id();
  uint32_t to = tag == tag::id_dd ? tag::id_dt : tag == tag::id_dt ? tag::id_dd : tag == tag::id_li ? tag::id_li : tag::id_p;
  copy->tag = to;
  return copy;
}

bool is_at_end_of_pre(view* v, const bookmark& position) {
  text* t = position.is_live() ? text_of(position.target.ptr()) : nullptr;
  // A caret offset equal to the length is already the end: in a text of 5 units, offset 5 passes
  // and 4 does not.
  if (!t || position.caret_offset() < t->length()) return false;
  element* block = position.target->containing_text_block();
  return block && block->tag_id() == tag::id_pre;
}

// The result goes to the caller's bookmark as the climb proceeds, so that bookmark may have moved
// even when the answer is null.
element* find_text_container(const bookmark& position_in, bookmark& position, element* limit) {
  position = position_in;
  // Each turn moves the position out of one element: the climb ends at the top.
  while (position.is_valid()) {
    node* n = position.target.ptr();
    element* e = n->get_element_self();
    if (!e) return nullptr;
    if (e == limit) {
      // A position in a text node directly under the limit is kept as it is; any other is moved to
      // the limit's last caret position.
      if (!n->is_text()) position = limit->last_caret_position();
      return limit;
    }
    int32_t tag = int32_t(e->tag_id());
    int32_t kind = tag_kind(tag);
    element* parent = e->parent();
    if (kind == 4 || kind == 5 || kind == 6) {
      if (!parent) return nullptr;
      position = {node_handle(parent), e->get_index(), true};
      continue;
    }
    if (kind == 1 || kind == 2 || kind == 7) {
      // Only a position on the list element itself, at one of its edges, leaves the list, to
      // before or after it. Elsewhere in a list there is no container and the answer is null.
      if (is_list_container(uint32_t(tag)) && parent && n == e && (position.is_at_start() || position.is_at_last())) {
        position = {node_handle(parent), e->get_index(), position.is_at_last()};
        continue;
      }
      if (is_list_container(uint32_t(tag))) return nullptr;
      if (tag_parse_flags(tag) < 2) return e;
    }
    if (kind == 1 || kind == 3) return n->containing_text_block();
    if (!parent) return nullptr;
    position = {node_handle(parent), e->get_index(), true};
  }
  return nullptr;
}

bool lift_to_block_container(bookmark& position) {
  if (!position.is_live() || !position.target->is_element()) return false;
  node* n = position.target.ptr();
  element* parent = n->parent();
  if (!parent || !is_block_container(parent->tag_id())) return false;
  if (position.is_at_start()) {
    position = {node_handle(parent), n->get_index(), false};
    return true;
  }
  if (position.is_at_last()) {
    position = {node_handle(parent), n->get_index(), true};
    return true;
  }
  return false;
}

bool needs_new_paragraph(view* v, const bookmark& position) {
  if (!position.is_live() || position.advance_into(v) || !position.target->is_element()) return false;
  auto* e = static_cast<element*>(position.target.ptr());
  if (!e->is_non_inline_box(v)) return false;
  element* parent = e->parent();
  return !(parent && is_block_container(parent->tag_id()) && is_first_significant_child(e));
}

// Call it while more is true: "a\r\nb" gives "a" and leaves "b", then gives "b" and leaves
// nothing. Text ending in a line break gives no empty line after it, as "a\n" leaves more false.
tool::wchars take_line(tool::wchars& text, bool& more) {
  size_t i = 0;
  while (i < text.length && text[i] != u'\r' && text[i] != u'\n') ++i;
  tool::wchars line(text.start, i);
  size_t skip = i;
  if (skip < text.length) skip += (text[skip] == u'\r' && skip + 1 < text.length && text[skip + 1] == u'\n') ? 2 : 1;
  text = tool::wchars(text.start + skip, text.length - skip);
  more = text.length > 0;
  return line;
}

int32_t code_point_count(tool::wchars text) {
  int32_t count = 0;
  // The inner step skips the second unit of a pair, so "a", a pair and "b" are 4 units but count
  // 3. A lone surrogate counts as one.
  for (size_t i = 0; i < text.length; ++i, ++count)
    if (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) ++i;
  return count;
}

}  // namespace html::behavior
