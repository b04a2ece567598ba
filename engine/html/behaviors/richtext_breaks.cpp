// Enter in the rich-text editor: a line feed at the end of preformatted text, an empty item
// lifted out of its list, a new paragraph after or before a block (dd and dt alternating, li
// staying li), the line of a cell or quote wrapped into a paragraph, and a block split in two;
// the inline formatting at the caret goes on pending in the new block.
#include <algorithm>

#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/block_edges.h"
#include "html/behaviors/lifting.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/tag_tests.h"
#include "html/behaviors/text_insertion.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "html/view/view.h"
#include "tool/exception.h"

namespace html::behavior {

namespace {

// Where Enter wraps the current line into a new paragraph instead of splitting the block.
bool is_enter_container(uint32_t tag) {
  static const char* const names[] = {"td", "th", "blockquote", "caption", "address", "fieldset", "legend",
                                      "ol", "ul", "dl", "menu", "dir", "pre", "table"};
  for (const char* n : names)
    if (tag == uint32_t(intern_tag_name(n, false))) return true;
  return false;
}

bool is_block_level(view* v, node* n) { return n->is_element() && !static_cast<element*>(n)->is_non_block_display(v); }

// The text block of the position when it holds nothing but a BR or one blank or empty text.
element* empty_text_block_at(const bookmark& position) {
  if (!position.is_live()) return nullptr;
  node* n = position.target.ptr();
  // A BR is named by its place in the block once the break position is adjusted.
  element* block = n->is_element() && static_cast<element*>(n)->is_text_block() ? static_cast<element*>(n) : n->containing_text_block();
  if (!block) return nullptr;
  if ((n->is_br() || n == block) && is_blank_element(block)) return block;
  if (block->child_count() != 1) return nullptr;
  text* t = text_of(block->child(0).ptr());
  return t && (t->length() == 0 || (t->length() == 1 && is_plain_space(t->get_text_slice()[0]))) ? block : nullptr;
}

// The second half of a split block container that starts with blank text or a block gets a
// text element in front, so that the caret has a line of its own there.
void open_container_half(view* v, editing_ctx& ctx, action* a, element* half) {
  v->update(true);
  if (half->is_text_block() || half->is_empty_content() || !is_block_container(half->tag_id()) || !half->child_count()) return;
  node* first = half->child(0).ptr();
  if (first->is_text() && first->is_blank())
    delete_node::exec(v, ctx, a, first);
  else if (!is_block_level(v, first))
    return;
  insert_node::exec(v, ctx, a, half, 0, node_handle(new element(tag::id_text)));
}

// The tags of the plain inline elements around the position below its block, outermost first:
// the formatting text typed there wears. Elements with attributes (a link by its href) are left
// out, since a pending span is a tag alone.
tool::array<uint32_t> inline_formatting_at(view* v, const bookmark& at) {
  tool::array<uint32_t> tags;
  if (!at.is_live()) return tags;
  const element* block = enclosing_block(v, at.target.ptr(), false);
  for (element* e = at.target->get_element_self(); e && e != block; e = e->parent()) {
    const int32_t tag = int32_t(e->tag_id());
    if (tag_kind(tag) != tag::kind_inline || tag == tag::id_text || tag_content_model(tag) == tag::content_empty) continue;
    if (e->attributes.items.is_empty()) tags.insert(0, uint32_t(tag));
  }
  return tags;
}

}  // namespace

void richtext_ctl::carry_formatting(view* v, tool::slice<uint32_t> carried) {
  const tool::array<uint32_t> present = inline_formatting_at(v, caret);
  for (uint32_t tag : carried)
    if (!present.to_slice().contains(tag) && !pending.pending_add.to_slice().contains(tag)) pending.pending_add.push(tag);
}

tool::array<uint32_t> richtext_ctl::formatting_to_carry(view* v, const bookmark& at) const {
  tool::array<uint32_t> carried = inline_formatting_at(v, at);
  for (uint32_t tag : pending.pending_add)
    if (!carried.to_slice().contains(tag)) carried.push(tag);
  tool::array<uint32_t> kept;
  for (uint32_t tag : carried) {
    bool removed = false;
    for (const tool::array<uint32_t>& list : pending.pending_remove) removed = removed || list.to_slice().contains(tag);
    if (!removed) kept.push(tag);
  }
  return kept;
}

bookmark adjust_break_position(view* v, element* root, const bookmark& position) {
  element* e = position.target ? position.target->get_element_self() : nullptr;
  if (!e) throw tool::exception("el");
  if (e != root && e->is_atomic_inline(v) && e->parent()) return {node_handle(e->parent()), e->get_index(), position.is_at_last()};
  uint32_t tag = e->tag_id();
  if (tag == tag::id_tbody || tag == tag::id_thead || tag == tag::id_tfoot) return {};
  return position;
}

element* richtext_ctl::wrap_run_in_paragraph(view* v, action* a, element* container, bookmark& position) {
  bool split = false;
  bookmark tracked = position;
  split_up_to(v, *this, a, position, container, false, split, tracked);
  int32_t count = container->child_count();
  int32_t at = position.target.ptr() == container ? std::clamp(position.caret_offset(), 0, count) : count;
  int32_t first = at, last = at;
  while (first > 0 && !is_block_level(v, container->child(first - 1).ptr())) --first;
  while (last < count && !is_block_level(v, container->child(last).ptr())) ++last;
  element_handle para(new element(tag::id_p));
  if (last > first) {
    wrap_nodes::exec(v, *this, a, container, first, last, para.ptr());
  } else {
    para->append_child(node_handle(new text(tool::wchars())), v);
    insert_node::exec(v, *this, a, container, first, node_handle(para));
  }
  position = para->first_caret_position();
  return para.ptr();
}

bool richtext_ctl::insert_break(view* v, action* given, bookmark start, bookmark end) {
  if (start.same_as(end) && start.is_live() && start.target->is_element() &&
      static_cast<element*>(start.target.ptr())->is_table_row())
    return insert_row_at_boundary(v, start);
  refresh_caret(v);
  element* root = get_root();
  if (!root || !start.is_live() || !end.is_live() || !start.is_inside(root) || !end.is_inside(root)) return false;
  // Its own step, committed here; inside a transaction the transaction's action records it.
  tool::handle<action> own = history.open_action ? tool::handle<action>(given) : tool::handle<action>(new action(*this, u"insert break"));
  action* a = own.ptr();
  try {
    bookmark caret = start;
    if (!start.same_as(end)) {
      if (end < start) start.swap(end);
      caret = delete_range_in_container(v, a, start, end, false);
    }
    if (caret.is_valid()) caret = adjust_break_position(v, root, caret);
    const tool::array<uint32_t> carried = formatting_to_carry(v, caret);
    element* m = caret.is_valid() ? enclosing_block(v, caret.target.ptr(), false) : nullptr;
    if (!m || (m != root && !m->is_inside(root, false))) {
      if (own.ptr() != given) history.commit_action(v, a);
      return false;
    }
    element* parent = m == root ? m : m->parent();
    auto put_clone = [&](bool after) {
      element_handle fresh = clone_for_new_paragraph(m);
      fresh->append_child(node_handle(new text(tool::wchars())), v);
      int32_t index = m == root ? (after ? m->child_count() : 0) : m->get_index() + (after ? 1 : 0);
      insert_node::exec(v, *this, a, parent, index, node_handle(fresh));
      caret = {fresh->child(0), 0, false};
    };
    element* empty = empty_text_block_at(caret);
    const bool at_last = same_place(caret, m->last_caret_position()) || same_place(caret, m->make_end_position());
    const bool at_first = same_place(caret, m->first_caret_position()) || same_place(caret, m->make_start_position());
    if (is_at_end_of_pre(v, caret)) {
      insert_text::exec(v, *this, a, caret, u"\n");
    } else if (empty && !outdent_if_nested(v, *this, a, element_handle(empty)).is_null()) {
      caret = empty->first_caret_position();
    } else if (at_last || at_first || empty) {
      if (is_enter_container(m->tag_id()))
        wrap_run_in_paragraph(v, a, m, caret);
      else if (!m->is_inline_level(v))
        put_clone(!at_first || at_last);
    } else if (caret.target->is_element() && is_block_level(v, caret.target.ptr()) && (caret.is_at_start() || caret.is_at_last())) {
      node* n = caret.target.ptr();
      element_handle para(new element(tag::id_p));
      para->append_child(node_handle(new text(u" ")), v);
      insert_node::exec(v, *this, a, n->parent(), n->get_index() + (caret.is_at_last() ? 1 : 0), node_handle(para));
      caret = {para->child(0), 0, false};
    } else if (is_enter_container(m->tag_id()) || root_for_node(m) == m) {
      wrap_run_in_paragraph(v, a, m, caret);
    } else {
      bookmark tracked = caret;
      element* second = split_up_to_element(v, *this, a, caret, m, tracked);
      open_container_half(v, *this, a, second);
      caret = second->first_caret_position();
    }
    v->update(true);
    select(v, caret, {});
    carry_formatting(v, carried.to_slice());
  } catch (const tool::exception&) {
    // What was done stays in the document, so it stays in the history too.
    if (own.ptr() != given) history.commit_action(v, a);
    throw;
  }
  if (own.ptr() != given) history.commit_action(v, a);
  return true;
}

bool richtext_ctl::insert_break_at(view* v, bookmark start, bookmark end) {
  return history.run_edit_action(v, u"insert break", [&](action* a) { return insert_break(v, a, start, end); });
}

}  // namespace html::behavior
