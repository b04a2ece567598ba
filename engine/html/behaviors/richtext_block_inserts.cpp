// Elements put in at the caret: an element split into place, the soft line break, and the
// paragraph split of Ctrl+Enter, which is Enter in paragraphs, headings and quotes and adds a
// paragraph to any other text block.
#include <algorithm>

#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/block_edges.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/selection_walkers.h"
#include "html/behaviors/text_insertion.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// Where Ctrl+Enter is the ordinary paragraph break: p, blockquote and h1 to h6.
bool is_paragraph_break_tag(uint32_t tag) {
  constexpr uint32_t blockquote = 46, h1 = 53, h6 = 58;
  return tag == uint32_t(tag::id_p) || tag == blockquote || (tag >= h1 && tag <= h6);
}

// Blocks and table parts go into a block; anything else into the element it stands in.
bool goes_into_block(uint32_t tag) {
  int32_t kind = tag_kind(int32_t(tag));
  return kind == 2 || (kind >= 4 && kind <= 7);
}

// The range deleted and the position it leaves, or the position itself when it is collapsed.
// Ends in two editing containers (two cells) are refused with a beep: deleting across them
// would merge the cells.
bookmark collapse_range(view* v, richtext_ctl& ed, action* a, bookmark start, bookmark end) {
  if (start.same_as(end)) return start;
  if (end < start) start.swap(end);
  return ed.delete_range_in_container(v, a, std::move(start), std::move(end), false);
}

bool is_row_boundary(const bookmark& start, const bookmark& end) {
  return start.same_as(end) && start.is_live() && start.target->is_element() &&
         static_cast<element*>(start.target.ptr())->is_table_row();
}

}  // namespace

bool richtext_ctl::insert_element(view* v, bookmark start, bookmark end, element_handle e) {
  // One that stands in a tree already would be in two places at once.
  if (!e || e->parent()) return false;
  return history.run_action(v, new action(*this, u"insert element"), [&](action* a) {
    bookmark at = collapse_range(v, *this, a, start, end);
    element* root = get_root();
    if (!at.is_live() || !root) return false;
    element* container = goes_into_block(e->tag_id()) ? enclosing_block(v, at.target.ptr(), false) : at.target->get_element_self();
    if (!container || !container->is_inside(root, true)) return false;
    bool split = false;
    bookmark tracked;
    split_up_to(v, *this, a, at, container, false, split, tracked);
    if (at.target.ptr() != container) return false;
    insert_node::exec(v, *this, a, container, std::clamp(at.caret_offset(), 0, container->child_count()), node_handle(e));
    bookmark caret = e->last_caret_position();
    v->update(false);
    if (!caret.advance_into(v)) move_caret_in_root(v, caret, 2, {});
    select(v, caret, {});
    return true;
  });
}

bool richtext_ctl::insert_soft_break(view* v, bookmark start, bookmark end) {
  if (end < start) start.swap(end);
  if (is_at_end_of_pre(v, start)) {
    // Typed text drops a trailing line feed; here the line feed is all the text.
    return history.run_edit_action(v, u"insert text", [&](action* a) {
      bookmark at = collapse_range(v, *this, a, start, end);
      if (!at.is_live() || !at.is_inside(get_root()) || !insert_text::exec(v, *this, a, at, u"\n")) return false;
      select(v, at, {});
      return true;
    });
  }
  return insert_element(v, std::move(start), std::move(end), element_handle(new element(tag::id_br)));
}

bool richtext_ctl::split_paragraph(view* v, bookmark start, bookmark end) {
  if (is_row_boundary(start, end)) return insert_row_at_boundary(v, std::move(start));
  element* root = get_root();
  if (!root || !start.is_live() || !end.is_live()) return false;
  if (end < start) start.swap(end);
  // Enter deletes the range itself: handed over whole, the two stay one step.
  element* first = text_block_of(start.target->get_element_self(), root);
  if (first && is_paragraph_break_tag(first->tag_id())) return insert_break_at(v, std::move(start), std::move(end));
  return history.run_action(v, new action(*this, u"split paragraph"), [&](action* a) {
    bookmark at = collapse_range(v, *this, a, start, end);
    element* block = at.is_live() ? text_block_of(at.target->get_element_self(), root) : nullptr;
    if (!block || !block->is_inside(root, true)) return false;
    const bool at_last = same_place(at, block->last_caret_position());
    if (at_last || same_place(at, block->first_caret_position())) {
      element_handle para(new element(tag::id_p));
      para->append_child(node_handle(new text(tool::wchars())), v);
      insert_node::exec(v, *this, a, block, at_last ? block->child_count() : 0, node_handle(para));
      at = para->first_caret_position();
    } else {
      wrap_run_in_paragraph(v, a, block, at);
    }
    v->update(false);
    if (move_caret_in_root(v, at, 2, {})) select(v, at, {});
    return true;
  });
}

}  // namespace html::behavior
