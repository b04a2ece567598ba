// Fuzzes sequences of undoable edits: over the body of a document of the input's markup, the
// rest of the input picks atomic edits (splits, wraps, unwraps, retagging, attributes, typing,
// replacement, insertion and removal of nodes, text ranges, Delete and Backspace, blank
// ancestors), the rich-text editor's range edits (deleting a range, cutting at a common
// ancestor, joining at an index, removing with empty ancestors, spans applied to and removed
// from ranges, lines typed or pasted over a range, Enter), the editor's block steps (elements,
// soft breaks and paragraph splits, Backspace and Delete, block tags, wrapping and resetting
// blocks), lifting items and blocks out of their containers and row insertion, with nodes
// and positions inside the body, each run as one action, some of them grouped. After every
// action the links of the tree agree; undoing every action gives back the starting tree exactly
// and redoing them the final one.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_document.h"
#include "fuzz_tree_shape.h"
#include "html/behaviors/action_stack.h"
#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/block_edges.h"
#include "html/behaviors/lifting.h"
#include "html/behaviors/range_edits.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/row_insertion.h"
#include "html/behaviors/span_edits.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "support/plain_editing.h"

namespace {

using namespace html::behavior;

struct editor {
  fuzz_bytes& in;
  html::view* v;
  test_support::plain_editing ctx;
  html::behavior::richtext_ctl* rich;
  html::node_list nodes;

  // The root is collected first, so the list is never empty and the modulo is valid. One byte
  // chooses, so only the first 256 collected nodes can be picked: with 10 nodes, byte 23 gives
  // entry 3.
  html::node* any_node() {
    nodes.clear();
    html::node_list pending{html::node_handle(ctx.root)};
    while (!pending.is_empty() && nodes.length() < 4096) {
      html::node_handle n = pending.pop();
      nodes.push(n);
      if (n->is_element())
        for (const html::node_handle& c : static_cast<html::element*>(n.ptr())->children) pending.push(c);
    }
    return nodes[in.byte() % nodes.length()].ptr();
  }
  // Null when the pick is the root itself, so edits that split, remove or retag a node leave the
  // body in place.
  html::node* below_root() {
    html::node* n = any_node();
    return n == ctx.root ? nullptr : n;
  }
  html::element* element_below_root() {
    html::node* n = below_root();
    return n && n->is_element() ? static_cast<html::element*>(n) : nullptr;
  }
  // Never null: a text pick falls back to the root, which can take attributes and children.
  html::element* any_element() {
    html::node* n = any_node();
    return n->is_element() ? static_cast<html::element*>(n) : ctx.root;
  }
  html::text* any_text() { return text_of(any_node()); }
  // One draw in eight is any 32-bit value, negative ones included; the others are 0 to 5. The
  // edits called with it must cope with positions outside the node.
  int32_t index() { return in.small(8) == 0 ? int32_t(in.word()) : in.small(6); }

  html::bookmark any_position() {
    html::node* n = below_root();
    if (!n) return {};
    int32_t count = n->is_text() ? text_of(n)->length() : static_cast<html::element*>(n)->child_count();
    return {html::node_handle(n), in.small(count + 1), bool(in.small(2))};
  }

  // Inside the editor's transaction, so that the steps the editor commits of its own (Enter, a
  // row, its block steps) record into this action.
  template <class Edit>
  bool in_transaction(action* a, Edit&& edit) {
    struct transaction {
      action_stack& history;
      ~transaction() { history.open_action = nullptr; }
    } open{rich->history};
    rich->history.open_action = a;
    return edit();
  }

  // Elements and breaks at a range, Backspace and Delete at a caret, block tags and containers.
  bool block_edit(action* a) {
    static const uint32_t block_tags[] = {html::tag::id_p, html::tag::id_div, html::tag::id_li, uint32_t(html::intern_tag_name("blockquote", false)),
                                          uint32_t(html::intern_tag_name("h1", false))};
    const uint32_t tag = block_tags[in.small(5)];
    html::bookmark start = any_position(), end = in.small(2) ? start : any_position();
    return in_transaction(a, [&] {
      switch (in.small(9)) {
        case 0: return rich->insert_soft_break(v, start, end);
        case 1: return rich->split_paragraph(v, start, end);
        case 2: return rich->insert_element(v, start, end, html::element_handle(new html::element(in.small(2) ? tag : html::tag::id_br)));
        case 3: return rich->delete_character(v, start, in.small(2)).is_valid();
        case 4:
          rich->select(v, start, end);
          return in.small(2) ? rich->delete_forward(v) : rich->delete_backward(v);
        case 5: return rich->morph_blocks(v, start, end, tag, in.small(4) != 0);
        case 6: return rich->wrap_block(v, start, end, tag);
        case 7: return rich->reset_block(v, start, end, tag);
        default: {
          html::bookmark a_end = start, b_end = end;
          extend_across_block_edges(v, a_end, b_end);
          return rich->run_delete_range(v, a_end, b_end, in.small(2)).is_valid();
        }
      }
    });
  }

  bool range_edit(action* a) {
    static const uint32_t span_tags[] = {uint32_t(html::intern_tag_name("b", false)), uint32_t(html::intern_tag_name("i", false))};
    html::attribute_list attributes;
    if (in.small(2)) attributes.set(html::attribute_id_of_cstr("class"), tool::ustring(u"k"));
    switch (in.small(9)) {
      case 0: {
        html::bookmark start = any_position(), end = any_position();
        return delete_range(v, *rich, a, start, end, in.small(2)).is_valid();
      }
      case 1: {
        html::bookmark start = any_position(), end = any_position();
        return start.is_valid() && end.is_valid() && split_range_at_common_ancestor(v, *rich, a, start, end, in.small(2)) != nullptr;
      }
      case 2: {
        html::element* e = any_element();
        return merge_at(v, *rich, a, e, in.small(e->child_count() + 1), in.small(2)).is_valid();
      }
      case 3:
        if (html::node* n = below_root()) return remove_with_empty_ancestors(v, *rich, a, n).is_valid();
        return false;
      case 4: {
        // Lines typed or pasted over a range, or Enter: inside the editor's transaction, so that
        // the steps they commit of their own (Enter, a row) record into this action.
        static const char16_t* const pastes[] = {u"x", u"a\nb", u"\r\n", u"p\r\nq\n", u"\xD83D\xDE00", u"\xDC00"};
        html::bookmark start = any_position(), end = in.small(2) ? start : any_position();
        return in_transaction(a, [&] {
          if (in.small(2)) return rich->insert_break(v, a, start, end);
          return rich->input_text(v, a, start, end, pastes[in.small(6)]);
        });
      }
      case 5: {
        html::bookmark start = any_position(), end = any_position();
        return apply_span_to_range(v, *rich, a, start, end, span_tags[in.small(2)], attributes);
      }
      case 6: {
        html::bookmark start = any_position(), end = any_position();
        return remove_spans_from_range(v, *rich, a, start, end, tool::slice<uint32_t>(span_tags, 1 + in.small(2)), attributes);
      }
      case 7:
        return block_edit(a);
      default:
        if (html::element* e = element_below_root()) {
          remove_empty_ancestors(v, *rich, a, e);
          return true;
        }
        return false;
    }
  }

  bool edit(action* a) {
    if (in.small(4) == 0) return range_edit(a);
    static const uint32_t tags[] = {html::tag::id_p, html::tag::id_div, uint32_t(html::intern_tag_name("b", false)), html::tag::id_br, html::tag::id_li};
    static const char16_t* const texts[] = {u"a", u" ", u"\u00a0", u"b c", u"\xD800", u"  "};
    const char16_t* chars = texts[in.small(6)];
    switch (in.small(18)) {
      case 0:
        if (html::node* n = below_root()) return split_node::exec(v, a, n, index(), in.small(2)) != nullptr;
        return false;
      case 1:
        if (html::text* t = any_text()) {
          html::bookmark at{html::node_handle(t), in.small(t->length() + 1), bool(in.small(2))}, tracked;
          if (html::element* limit = t->parent()->parent(); limit && t->parent() != ctx.root && limit != ctx.root->parent())
            return split_up_to_element(v, ctx, a, at, t->parent(), tracked) != nullptr;
        }
        return false;
      case 2: {
        html::element* p = any_element();
        return wrap_nodes::exec_clone(v, ctx, a, p, index(), index(), tags[in.small(5)], {}) != nullptr;
      }
      case 3:
        if (html::element* e = element_below_root(); e && e->child_count()) return unwrap_element::exec(v, a, e).first.is_valid();
        return false;
      case 4:
        if (html::element* e = element_below_root()) return morph_element::exec(v, ctx, a, e, tags[in.small(5)]);
        return false;
      case 5:
        return change_attr::exec_set(v, any_element(), a, in.small(2) ? "title" : "class", chars);
      case 6:
        return change_attr::exec_remove(v, any_element(), a, "title");
      case 7: {
        html::node* n = below_root();
        if (!n) return false;
        html::bookmark at{html::node_handle(n), n->is_text() ? in.small(text_of(n)->length() + 1) : 0, bool(in.small(2))};
        if (a->atoms && a->atoms->is_insert_text() && static_cast<insert_text*>(a->atoms.ptr())->append(v, ctx, a, at, chars)) return true;
        return insert_text::exec(v, ctx, a, at, chars);
      }
      case 8:
        if (html::text* t = any_text()) return replace_text::exec(v, a, t, chars);
        return false;
      case 9: {
        html::element* p = any_element();
        html::node_handle fresh = in.small(2) ? html::node_handle(new html::text(chars)) : html::node_handle(new html::element(tags[in.small(5)]));
        return insert_node::exec(v, ctx, a, p, in.small(p->child_count() + 1), fresh);
      }
      case 10:
        if (html::text* t = any_text()) return delete_text_range::exec(v, ctx, a, t, index(), index()).is_valid();
        return false;
      case 11:
        if (html::element* p = any_element(); p->child_count()) {
          int32_t from = in.small(p->child_count());
          return delete_nodes_range::exec(v, ctx, a, p, from, from + 1 + in.small(3)).is_valid();
        }
        return false;
      case 12:
        if (html::node* n = below_root()) return delete_node::exec(v, ctx, a, n).is_valid();
        return false;
      case 13:
        if (html::node* n = below_root()) return delete_node_and_empty_ancestors(v, ctx, a, n, in.small(2)).is_valid();
        return false;
      case 15:
        if (html::element* e = element_below_root()) return !outdent_item(v, ctx, a, html::element_handle(e)).is_null();
        return false;
      case 16:
        if (html::element* e = element_below_root()) return !outdent_if_nested(v, ctx, a, html::element_handle(e)).is_null();
        return false;
      case 17:
        if (html::element* e = element_below_root()) return !lift_block(v, ctx, a, html::element_handle(e), tags[in.small(5)]).is_null();
        return false;
      default:
        if (html::text* t = any_text()) {
          int32_t start = index(), end = start + 1 + in.small(3);
          return (in.small(2) ? remove_char_forward::exec(v, ctx, a, t, start, end) : remove_char_backward::exec(v, ctx, a, t, start, end)).is_valid();
        }
        return false;
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_document page(data, size);
  html::element* body = page.body();
  if (!body) return 0;
  fuzz_bytes in = page.ops();
  auto* rich = new richtext_ctl();
  body->attach_behavior(page.view.ptr(), rich);
  editor ed{in, page.view.ptr(), {}, rich, {}};
  ed.ctx.root = body;
  action_stack stack(ed.ctx, body);
  const std::u16string start = shape(body);
  for (int steps = 0; in.more() && steps < 200; ++steps) {
    // Row insertion runs its own action on the stack.
    if (in.small(16) == 0) {
      html::element* e = ed.any_element();
      insert_row_at_boundary(ed.v, ed.ctx, stack, in.small(2) ? e->make_start_position() : e->make_end_position());
      shape(body);
      continue;
    }
    int grouped = 1 + (in.small(4) == 0 ? in.small(4) : 0);
    stack.run_edit_action(ed.v, u"edit", [&](action* a) {
      bool done = true;
      for (int i = 0; i < grouped; ++i) done = ed.edit(a) && done;
      return done;
    });
    shape(body);
  }
  const std::u16string final_shape = shape(body);
  while (stack.undo(ed.v)) {
  }
  if (shape(body) != start) std::abort();
  while (stack.redo(ed.v)) {
  }
  if (shape(body) != final_shape) std::abort();
  return 0;
}
