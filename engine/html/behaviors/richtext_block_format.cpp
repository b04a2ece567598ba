// Block tags and containers over a range: the text blocks retagged ("morph blocks"), the
// blocks put into containers of a tag ("apply block", or "wrap block" for a range straight in
// its editing container) and such containers lifted away again ("reset block").
#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/block_edges.h"
#include "html/behaviors/lifting.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/span_edits.h"
#include "html/layout/anonymous_block.h"

namespace html::behavior {

namespace {

void add_once(element_list& list, element* e) {
  for (const element_handle& x : list)
    if (x.ptr() == e) return;
  list.push(element_handle(e));
}

// The text blocks that the range touches and that lack the tag, in document order.
element_list blocks_to_morph(view* v, const bookmark& start, const bookmark& end, uint32_t tag) {
  element_list blocks = text_blocks_in_range(v, start, end);
  for (size_t i = blocks.length(); i-- > 0;)
    if (blocks[i]->tag_id() == tag) blocks.remove(i);
  return blocks;
}

// The whole content of the container, or the run a generated block lays out, moves into a new
// element of the tag.
void wrap_content(view* v, editing_ctx& ctx, action* a, element* container, int32_t first, int32_t count, uint32_t tag) {
  element_handle wrapper(new element(tag));
  wrap_nodes::exec(v, ctx, a, container, first, first + count, wrapper.ptr());
}

// An element of the tag that holds blocks lets them out, last first, and goes when left
// empty; one holding inline content becomes a p where it stands. A p never ends up holding
// the blocks. Answers the first element lifted, if any.
element_handle lift_out(view* v, editing_ctx& ctx, action* a, const element_handle& e, uint32_t tag) {
  element_list children;
  bool holds_blocks = false;
  for (const node_handle& c : e->children) {
    if (!c->is_element()) continue;
    children.push(element_handle(static_cast<element*>(c.ptr())));
    holds_blocks = holds_blocks || !children.last()->is_non_block_display(v);
  }
  if (!holds_blocks) return lift_block(v, ctx, a, e, tag);
  element_handle first;
  for (size_t i = children.length(); i-- > 0;) first = lift_block(v, ctx, a, children[i], tag);
  return first;
}

}  // namespace

bool richtext_ctl::morph_selected_blocks(view* v, action* a, bookmark start, bookmark end, uint32_t tag, bool apply) {
  refresh_caret(v);
  element_list blocks = blocks_to_morph(v, start, end, tag);
  if (!apply || blocks.is_empty()) return !blocks.is_empty();
  for (size_t i = blocks.length(); i-- > 0;) {
    element* block = blocks[i].ptr();
    if (root_for_node(block) == block) {
      wrap_content(v, *this, a, block, 0, block->child_count(), tag);
    } else if (is_anonymous_block(block)) {
      node* first = block->children.is_empty() ? nullptr : block->children[0].ptr();
      if (first && first->parent()) wrap_content(v, *this, a, first->parent(), first->get_index(), block->child_count(), tag);
    } else {
      morph_element::exec(v, *this, a, block, tag);
    }
  }
  return true;
}

bool richtext_ctl::morph_blocks(view* v, bookmark start, bookmark end, uint32_t tag, bool apply) {
  if (!apply) return morph_selected_blocks(v, nullptr, std::move(start), std::move(end), tag, false);
  return history.run_edit_action(v, u"morph blocks", [&](action* a) { return morph_selected_blocks(v, a, start, end, tag, true); });
}

void richtext_ctl::wrap_block_into(view* v, action* a, element* e, uint32_t tag, bool allow_morph) {
  element* parent = e->parent();
  if (!parent) return;
  element_handle keep(e);
  element* before = e->get_previous_element_sibling();
  if (before && before->tag_id() == tag) {
    delete_node::exec(v, *this, a, e);
    insert_node::exec(v, *this, a, before, before->child_count(), node_handle(e));
  } else if (e->is_text_block() && e->tag_id() != tag && allow_morph) {
    morph_element::exec(v, *this, a, e, tag);
  } else {
    wrap_content(v, *this, a, parent, e->get_index(), 1, tag);
  }
}

bool richtext_ctl::wrap_block(view* v, bookmark start, bookmark end, uint32_t tag) {
  if (!start.is_live() || !end.is_live()) return false;
  element* container = root_for_bookmark(start);
  if (container != root_for_bookmark(end)) return false;
  if (end < start) start.swap(end);
  if (enclosing_block(v, start.target.ptr(), false) == container) {
    return history.run_edit_action(v, u"wrap block", [&](action* a) {
      element_handle wrapper(new element(tag));
      if (!wrap_range_in_element(v, *this, a, start, end, wrapper.ptr())) return false;
      select(v, end, start);
      return true;
    });
  }
  element_list blocks = blocks_in_range(v, start, end, container);
  if (blocks.is_empty()) return false;
  return history.run_edit_action(v, u"apply block", [&](action* a) {
    for (const element_handle& block : blocks) wrap_block_into(v, a, block.ptr(), tag, blocks.length() == 1);
    keep_selection_in_root(v, blocks[0]);
    return true;
  });
}

void richtext_ctl::keep_selection_in_root(view* v, const element_handle& near) {
  element* root = get_root();
  auto gone = [&](const bookmark& b) { return b.is_valid() && !(b.is_live() && b.target->is_inside(root, false)); };
  if (!root || (!gone(caret) && !gone(anchor))) return;
  const bool near_kept = near && near->is_inside(root, false);
  select(v, (near_kept ? near.ptr() : root)->first_caret_position(), {});
}

bool richtext_ctl::reset_block(view* v, bookmark start, bookmark end, uint32_t tag) {
  element_list found;
  for_each_element_in_range(start, end, [&](element* e, bool&) {
    element* container = e->find_block_container(v);
    for (element* x = e; x && x != container; x = x->parent()) {
      if (x->tag_id() == tag) {
        add_once(found, x);
        break;
      }
    }
    return false;
  });
  drop_nested(found);
  if (found.is_empty()) return false;
  return history.run_edit_action(v, u"reset block", [&](action* a) {
    element_handle first;
    for (size_t i = found.length(); i-- > 0;) first = lift_out(v, *this, a, found[i], tag);
    keep_selection_in_root(v, first);
    return true;
  });
}

}  // namespace html::behavior
