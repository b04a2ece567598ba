/*
 * Finds where a node or a caret position stands among block-level boxes, and turns a two-position
 * range into a list of blocks. enclosing_block does the climbing, through the DOM parents or the
 * layout parents, and the range functions run it for the elements the walker hands them. No state
 * is kept between calls; only drop_nested and extend_across_block_edges change their arguments.
 */
#include "html/behaviors/block_edges.h"

#include "html/behaviors/selection_walkers.h"
#include "html/dom/element.h"
#include "html/layout/anonymous_block.h"

namespace html::behavior {

element* enclosing_block(view* v, const node* n, bool text_block) {
  if (!n) return nullptr;
  // A text node is never a block itself, so its climb starts one level up, at the parent of the
  // chain being followed.
  element* e = n->is_element() ? n->get_element_self() : text_block ? n->get_layout_parent() : n->parent();
  for (; e; e = text_block ? e->get_layout_parent() : e->parent()) {
    if (text_block && (e->is_text_block() || is_anonymous_block(e))) return e;
    if (!e->is_non_block_display(v)) return e;
  }
  return nullptr;
}

bool within_its_node(const bookmark& b) {
  if (!b.is_live() || b.pos < 0) return false;
  const node* n = b.target.ptr();
  size_t count = n->is_element() ? size_t(static_cast<const element*>(n)->child_count()) : n->get_text_slice().length;
  // In the text "abc", position 2 with the after flag ends at 3 and passes, as does 3 without the
  // flag; 3 with it would need a fourth character.
  return size_t(b.pos) + (b.after ? 1 : 0) <= count;
}

bool same_place(const bookmark& a, const bookmark& b) { return a.target == b.target && a.caret_offset() == b.caret_offset(); }

void drop_nested(element_list& elements) {
  // Whatever the order: an element goes when another one holds it, or when it came earlier.
  auto held = [&](size_t i) {
    for (size_t j = 0; j < elements.length(); ++j) {
      bool same = elements[i] == elements[j];
      if (j != i && (same ? j < i : elements[i]->is_descendant_of(elements[j].ptr(), false))) return true;
    }
    return false;
  };
  // Going from the back, a removal shifts only the entries already checked.
  for (size_t i = elements.length(); i-- > 0;)
    if (held(i)) elements.remove(i);
}

element* block_inside(view* v, element* e, const element* container) {
  element* block = enclosing_block(v, e, false);
  return block && container && block->is_inside(container, false) ? block : nullptr;
}

element_list blocks_in_range(view* v, const bookmark& start, const bookmark& end, const element* container) {
  element_list blocks;
  for_each_element_in_range(start, end, [&](element* e, bool& skip) {
    if (element* block = block_inside(v, e, container)) blocks.push(element_handle(block));
    skip = true;
    return false;
  });
  drop_nested(blocks);
  return blocks;
}

element_list text_blocks_in_range(view* v, const bookmark& start, const bookmark& end) {
  element_list blocks;
  auto take = [&](const node* n) {
    element* block = enclosing_block(v, n, true);
    // The climb can also end at a plain block, which lays out no text itself and is not listed.
    if (!block || !(block->is_text_block() || is_anonymous_block(block))) return false;
    for (const element_handle& x : blocks)
      if (x.ptr() == block) return true;
    blocks.push(element_handle(block));
    return true;
  };
  if (start.is_live()) take(start.target.ptr());
  for_each_element_in_range(start, end, [&](element* e, bool& skip) {
    skip = take(e);
    return false;
  });
  if (end.is_live()) take(end.target.ptr());
  return blocks;
}

void extend_across_block_edges(view* v, bookmark& a, bookmark& b) {
  if (!a.is_live() || !b.is_live()) return;
  element* first = enclosing_block(v, a.target.ptr(), true);
  element* second = enclosing_block(v, b.target.ptr(), true);
  if (!first || !second || first == second) return;
  // Both blocks are checked before either position moves, so the range is widened at both ends or
  // left as it was.
  for (element* e : {first, second})
    if (!e->is_text_block() || e->children.is_empty() || e->is_atomic_inline(v)) return;
  a = first->children.last()->make_end_position();
  b = second->children[0]->make_start_position();
}

}  // namespace html::behavior
