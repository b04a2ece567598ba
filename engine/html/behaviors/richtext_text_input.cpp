// The editor's typed and pasted text: a range replaced by lines, each line after the first
// opening a new block like the one it was typed in (preformatted text keeping its line feeds),
// the pending spans put on the new text, and typing at the end of a run merged into one step.
#include <algorithm>

#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/range_edits.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/span_edits.h"
#include "html/behaviors/text_insertion.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "html/view/view.h"
#include "tool/exception.h"


namespace html::behavior {

namespace {

constexpr int reason_typing_continued = 5;

// A block or cell whose content was all deleted, which can hold text.
bool takes_text_inside(const element* e) {
  const int32_t tag = int32_t(e->tag_id());
  const int32_t kind = tag_kind(tag);
  return (kind == tag::kind_block || kind == tag::kind_cell) && tag_content_model(tag) != tag::content_empty && is_blank_element(e);
}

}  // namespace

bookmark richtext_ctl::text_place_at(view* v, action* a, element* holder, int32_t index) {
  node* before = index > 0 && index <= holder->child_count() ? holder->child(index - 1).ptr() : nullptr;
  if (before && before->is_text()) return before->make_end_position();
  node* at = index >= 0 && index < holder->child_count() ? holder->child(index).ptr() : nullptr;
  if (at && at->is_text()) return at->make_start_position();
  node_handle empty(new text(tool::wchars()));
  insert_node::exec(v, *this, a, holder, std::clamp(index, 0, holder->child_count()), empty);
  return {empty, 0, false};
}

void richtext_ctl::open_paragraph_beside(view* v, action* a, bookmark& caret) {
  node* n = caret.target.ptr();
  node_handle empty(new text(tool::wchars()));
  node_handle placed = empty;
  if (caret.is_at_start() || caret.is_at_last()) {
    element_handle para = clone_for_new_paragraph(static_cast<element*>(n));
    para->append_child(empty, v);
    placed = node_handle(para);
  }
  insert_node::exec(v, *this, a, n->parent(), n->get_index() + (caret.is_at_last() ? 1 : 0), placed);
  caret = {empty, 0, false};
}

bool richtext_ctl::continue_typing(view* v, const bookmark& at, tool::wchars chars) {
  if (!at.target->is_text() || !at.is_at_end(v) || !pending.is_empty()) return false;
  // The saved step stays as saved, and a step with steps to redo after it keeps the tree they
  // were made in.
  if (!history.is_modified() || history.can_redo()) return false;
  action* current = history.current_action();
  if (!current || !current->atoms || !current->atoms->is_insert_text()) return false;
  bookmark position = at;
  if (!static_cast<insert_text*>(current->atoms.ptr())->append(v, *this, current, position, chars)) return false;
  post_behavior_event(v, element_, behavior_code::change, reason_typing_continued, nullptr, true);
  select(v, {}, {});
  v->update(true);
  select(v, position, {});
  return true;
}

bool richtext_ctl::input_text(view* v, action* a, bookmark start, bookmark end, tool::wchars chars) {
  refresh_caret(v);
  element* root = get_root();
  if (!root || !start.is_live() || !end.is_live() || !start.is_inside(root) || !end.is_inside(root)) return false;
  const bool collapsed = start.same_as(end);
  if (collapsed && continue_typing(v, start, chars)) return true;
  if (collapsed && start.target->is_element() && static_cast<element*>(start.target.ptr())->is_table_row() &&
      (start.is_at_start() || start.is_at_last()))
    return insert_row_at_boundary(v, start);

  pending_spans spans = pending;
  select(v, {}, {});
  a->change_kind = code_point_count(chars) == 1 ? 0 : 1;
  bookmark caret = start;
  if (!collapsed) {
    if (end < start) start.swap(end);
    caret = delete_range(v, *this, a, start, end, false);
    if (!caret.is_valid()) return false;
  }
  bookmark first = caret;
  if (is_at_end_of_pre(v, caret)) {
    for (bool more = true; more && caret.is_valid();) {
      tool::wchars line = take_line(chars, more);
      insert_text::exec(v, *this, a, caret, line);
      if (more) insert_text::exec(v, *this, a, caret, u"\n");
    }
  } else {
    bool more = false;
    tool::wchars line = take_line(chars, more);
    if (caret.target->is_br()) {
      node* br = caret.target.ptr();
      node_handle empty(new text(tool::wchars()));
      insert_node::exec(v, *this, a, br->parent(), br->get_index() + (caret.after ? 1 : 0), empty);
      caret = {empty, 0, false};
    }
    element* block = root_for_bookmark(caret);
    bookmark moved;
    element* receiver = find_text_container(caret, moved, block);
    // An emptied block is where the text goes: put beside it, the text would leave it blank.
    const bool into_emptied = receiver == caret.target.ptr() && takes_text_inside(receiver);
    // A caret on the editing block itself goes to its last caret stop: text put beside the
    // block would leave it.
    if (!into_emptied && receiver == block && caret.target.ptr() == block && moved.is_valid()) caret = moved;
    // The editing block itself never moves out of its place.
    const bool inside_block = caret.target.ptr() != block;
    if (into_emptied) {
      caret = text_place_at(v, a, receiver, 0);
    } else if (inside_block && lift_to_block_container(caret)) {
      if (!caret.target->is_element()) throw tool::exception("bm.node->is_element()");
      caret = text_place_at(v, a, static_cast<element*>(caret.target.ptr()), caret.caret_offset());
    } else if (inside_block && needs_new_paragraph(v, caret)) {
      open_paragraph_beside(v, a, caret);
    } else if (more && receiver == block && caret.target->get_element_self() == block) {
      if (!caret.target->is_text()) throw tool::exception("bm.node->is_text()");
      element_handle wrapper = clone_for_new_paragraph(block);
      wrap_nodes::exec(v, *this, a, block, 0, block->child_count(), wrapper.ptr());
    }
    first = caret;
    for (;;) {
      insert_text::exec(v, *this, a, caret, line);
      if (!more || !caret.is_valid()) break;
      line = take_line(chars, more);
      if (!more && line.length == 0) break;  // a trailing line end opens nothing
      element* line_block = text_block_of(caret.target->get_element_self(), block);
      if (!line_block || !line_block->parent()) continue;
      bool split = false;
      bookmark tracked = caret;
      node_handle tail = split_up_to(v, *this, a, caret, line_block->parent(), true, split, tracked);
      if (split && tracked.is_valid()) {
        caret = tracked;
      } else {
        element_handle copy = bare_copy(line_block, true);
        node_handle empty(new text(tool::wchars()));
        copy->append_child(empty, v);
        insert_node::exec(v, *this, a, line_block->parent(), line_block->get_index() + 1, node_handle(copy));
        caret = {empty, 0, false};
      }
    }
  }
  for (size_t i = spans.pending_remove.length(); i > 0; --i)
    remove_spans_from_range(v, *this, a, first, caret, spans.pending_remove[i - 1], attribute_list());
  for (size_t i = spans.pending_add.length(); i > 0; --i)
    apply_span_to_range(v, *this, a, first, caret, spans.pending_add[i - 1], attribute_list());
  v->update(true);
  select(v, caret, {});
  return true;
}

bool richtext_ctl::run_input_text(view* v, bookmark start, bookmark end, tool::wchars chars) {
  return history.run_edit_action(v, u"insert text", [&](action* a) { return input_text(v, a, start, end, chars); });
}

}  // namespace html::behavior
