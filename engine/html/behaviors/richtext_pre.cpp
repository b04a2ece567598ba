// Preformatted blocks: the selected text blocks joined into one pre, a line each with its white
// space flattened ("apply pre"), and pre blocks split back into a paragraph a line ("remove
// pre").
#include <cwctype>

#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/block_edges.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/dom/text.h"
#include "html/layout/anonymous_block.h"
#include "html/markup/tags.h"
#include "html/view/view.h"
#include "tool/exception.h"
#include "tool/text/string_convert.h"
#include "tool/text/text_split.h"

namespace html::behavior {

namespace {

bool is_wide_space(char16_t c) { return std::iswspace(wint_t(c)) != 0; }

element_handle paragraph_of(tool::wchars line) {
  element_handle p(new element(tag::id_p));
  p->append_child(node_handle(new text(line)), nullptr);
  return p;
}

// Where the pre goes: the place of the first block, or the root's start when the root is the
// only block; the blocks are removed on the way.
struct pre_place {
  element_handle parent;
  int32_t index = 0;
};

pre_place remove_text_blocks(view* v, editing_ctx& ctx, action* a, const element_list& blocks, element* root) {
  pre_place at;
  for (const element_handle& block : blocks) {
    if (is_anonymous_block(block.ptr())) {
      node* first = block->children.is_empty() ? nullptr : block->children[0].ptr();
      element* parent = first ? first->parent() : nullptr;
      if (!parent) throw tool::exception("texts[n]->parent");
      int32_t from = parent->child_position(first);
      delete_nodes_range::exec(v, ctx, a, parent, from, from + block->child_count());
      at = {element_handle(parent), from};
      continue;
    }
    if (!at.parent) {
      if (block.ptr() == root) {
        at = {element_handle(root), 0};
        delete_nodes_range::exec(v, ctx, a, root, 0, root->child_count());
        break;
      }
      at = {element_handle(block->parent()), block->parent() ? block->parent()->child_position(block.ptr()) : 0};
    }
    delete_node::exec(v, ctx, a, block.ptr());
  }
  return at;
}

}  // namespace

void richtext_ctl::flatten_white_space(tool::array<char16_t>& text, size_t from) {
  // One pass that compacts in place: the character after the one looked at is still the
  // original, as the write position never passes the read position.
  size_t kept = from;
  for (size_t i = from; i < text.length(); ++i) {
    char16_t c = text[i];
    if (c == 0x00A0) {
      text[kept++] = u' ';
      continue;
    }
    if (c == u'\r' || c == u'\n') c = u' ';
    if (is_wide_space(c) && i + 1 < text.length() && is_wide_space(text[i + 1])) continue;
    text[kept++] = c;
  }
  if (kept < text.length()) text.resize(kept);
}

bool richtext_ctl::apply_pre(view* v) {
  refresh_caret(v);
  bookmark start = anchor, end = caret;
  if (!ends_in_root(start, end)) return false;
  if (end < start) start.swap(end);
  element* pre_root = root_for_bookmark(start);
  element_list blocks = text_blocks_in_range(v, start, end);
  for (size_t i = blocks.length(); i-- > 0;)
    if (blocks[i].ptr() != pre_root && !blocks[i]->is_inside(pre_root, false)) blocks.remove(i);
  if (blocks.is_empty()) return false;
  // The root holds every other block of the range (the layout's anonymous ones too): it goes
  // alone, or its text would come twice and the root itself would be deleted after them.
  for (size_t i = 0; i < blocks.length(); ++i)
    if (blocks[i].ptr() == pre_root) {
      blocks.clear();
      blocks.push(element_handle(pre_root));
      break;
    }
  return history.run_edit_action(v, u"apply pre", [&](action* a) {
    tool::array<char16_t> joined;
    for (const element_handle& block : blocks) {
      if (block.ptr() != blocks[0].ptr()) joined.push(u'\n');
      size_t from = joined.length();
      block->append_text(joined, true);
      flatten_white_space(joined, from);
    }
    pre_place at = remove_text_blocks(v, *this, a, blocks, pre_root);
    if (!at.parent) throw tool::exception("pa");
    if (!at.parent->is_inside(pre_root, true)) throw tool::exception("pa->belongs_to(pre_root,true)");
    if (at.parent.ptr() != pre_root && is_blank_element(at.parent.ptr()) && at.parent->parent()) {
      element_handle emptied = at.parent;
      at = {element_handle(emptied->parent()), emptied->parent()->child_position(emptied.ptr())};
      delete_node::exec(v, *this, a, emptied.ptr());
    }
    element_handle pre(new element(tag::id_pre));
    pre->append_child(node_handle(new text(joined.to_slice())), nullptr);
    insert_node::exec(v, *this, a, at.parent.ptr(), at.index, node_handle(pre.ptr()));
    if (v) v->update(false);
    set_selection(v, pre->last_caret_position(), pre->first_caret_position());
    return true;
  });
}

std::pair<element_handle, element_handle> richtext_ctl::pre_to_paragraphs(view* v, action* a, element* pre) {
  element_handle parent(pre->parent());
  if (!parent) return {};
  int32_t index = parent->child_position(pre);
  tool::array<char16_t> content;
  pre->append_text(content, true);
  element_handle first, last;
  auto add_line = [&](tool::wchars line) {
    last = paragraph_of(tool::trim(line));
    if (!first) first = last;
    insert_node::exec(v, *this, a, parent.ptr(), index++, node_handle(last.ptr()));
  };
  tool::tokenizer<char16_t> lines(content.to_slice(), u"\n");
  for (tool::wchars line; lines.next(line);) add_line(line);
  // An empty pre still gives a paragraph, to hold the caret.
  if (!first) add_line({});
  delete_node::exec(v, *this, a, pre);
  return {first, last};
}

bool richtext_ctl::remove_pre(view* v) {
  refresh_caret(v);
  if (!ends_in_root(anchor, caret)) return false;
  element* root = get_root();
  element_list pres;
  for_each_selected_range(v, [&](element* e, bool& skip) {
    element* block = block_inside(v, e, root);
    if (!block || block->tag_id() != tag::id_pre) return false;
    pres.push(element_handle(block));
    skip = true;
    return false;
  });
  drop_nested(pres);
  if (pres.is_empty()) return false;
  return history.run_edit_action(v, u"remove pre", [&](action* a) {
    set_selection(v, bookmark(), bookmark());
    element_handle first, last;
    for (const element_handle& pre : pres) {
      auto [from, to] = pre_to_paragraphs(v, a, pre.ptr());
      if (!first) first = from;
      last = to;
    }
    if (v) v->update(false);
    if (!first || !last) throw tool::exception("first && last");
    if (!first->is_connected() || !last->is_connected()) throw tool::exception("first->is_connected() && last->is_connected()");
    set_selection(v, last->last_caret_position(), first->first_caret_position());
    return true;
  });
}

bool richtext_ctl::can_toggle_pre(view* v) {
  if (!ends_in_root(anchor, caret)) return false;
  element_list blocks = text_blocks_in_range(v, anchor, caret);
  for (const element_handle& block : blocks)
    if (block->get_layout_parent() != blocks[0]->get_layout_parent()) return false;
  return !blocks.is_empty();
}

}  // namespace html::behavior
