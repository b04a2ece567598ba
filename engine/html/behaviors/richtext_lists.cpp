// Lists and indentation: the selected blocks made items of a list and lifted out of it again,
// and blocks moved one level in (into a quote, or into a list nested in the item before) and
// one level out. Blocks are the nearest blocks of the elements the range touches, strictly
// inside the editing root, the outermost only.
#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/block_edges.h"
#include "html/behaviors/lifting.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/markup/tags.h"

namespace html::behavior {

namespace {

bool is_list_item(const element* e) {
  uint32_t t = e->tag_id();
  return t == tag::id_li || t == tag::id_dt || t == tag::id_dd;
}

// An li of a ul, ol, menu or dir of the tag, a dt or dd of a dl.
bool is_item_of(const element* e, uint32_t list_tag) {
  const element* list = e->parent();
  if (!list || list->tag_id() != list_tag) return false;
  uint32_t t = e->tag_id();
  return list_tag == tag::id_dl ? t == tag::id_dt || t == tag::id_dd : t == tag::id_li;
}

bool holds_block_children(view* v, element* e) {
  for (const node_handle& c : e->children)
    if (c->is_element() && !static_cast<element*>(c.ptr())->is_non_block_display(v)) return true;
  return false;
}

// The tag a block takes at an index among its list's element children.
uint32_t item_tag(uint32_t list_tag, int index) {
  if (list_tag != tag::id_dl) return tag::id_li;
  return index % 2 == 0 ? uint32_t(tag::id_dt) : uint32_t(tag::id_dd);
}

}  // namespace

bool richtext_ctl::ends_in_root(const bookmark& a, const bookmark& b) {
  element* root = get_root();
  return root && within_its_node(a) && within_its_node(b) && a.is_inside(root) && b.is_inside(root);
}

element_list richtext_ctl::blocks_to_indent(view* v, const bookmark& start, const bookmark& end) {
  if (!ends_in_root(start, end)) return {};
  return blocks_in_range(v, start, end, get_root());
}

bool richtext_ctl::make_list(view* v, action* a, uint32_t list_tag, const attribute_list& attributes) {
  refresh_caret(v);
  if (!ends_in_root(anchor, caret)) return false;
  element* root = get_root();
  element_list blocks, cells;
  for_each_selected_range(v, [&](element* e, bool& skip) {
    element* b = e == root ? root : block_inside(v, e, root);
    if (!b) return false;
    int32_t kind = tag_kind(int32_t(b->tag_id()));
    // A cell or the root that holds blocks hands them over next; one holding inline content
    // only is wrapped into a paragraph when no block was selected.
    if (kind == tag::kind_cell || b == root) {
      if (holds_block_children(v, b)) return false;
      cells.push(element_handle(b));
    } else if (kind == tag::kind_block || kind == tag::kind_table) {
      blocks.push(element_handle(b));
    }
    skip = true;
    return false;
  });
  drop_nested(blocks);
  if (blocks.is_empty()) {
    for (const element_handle& cell : cells)
      if (cell->child_count() > 0)
        blocks.push(element_handle(wrap_nodes::exec_clone(v, *this, a, cell.ptr(), 0, cell->child_count(), tag::id_p, attribute_list())));
    if (blocks.is_empty()) return false;
  }
  for (size_t i = blocks.length(); i-- > 0;)
    if (is_list_item(blocks[i].ptr())) outdent_item(v, *this, a, blocks[i]);

  element* first = blocks[0].ptr();
  element* before = first->get_previous_element_sibling();
  element* after = blocks.last()->get_next_element_sibling();
  element_handle list;
  int32_t index = 0;
  if (before && before->tag_id() == list_tag) {
    list = before;
    index = before->child_count();
  } else if (after && after->tag_id() == list_tag) {
    list = after;
  } else {
    element* parent = first->parent();
    if (!parent) return false;
    list = new element(list_tag);
    list->attributes = attributes;
    // An item still in a list after the lifting nests the new list in the item before it.
    if (first->tag_id() == tag::id_li && before)
      insert_node::exec(v, *this, a, before, before->child_count(), node_handle(list.ptr()));
    else
      insert_node::exec(v, *this, a, parent, parent->child_position(first), node_handle(list.ptr()));
  }
  for (const element_handle& block : blocks) {
    if (list->is_inside(block.ptr(), true)) continue;
    delete_node::exec(v, *this, a, block.ptr());
    insert_node::exec(v, *this, a, list.ptr(), index++, node_handle(block.ptr()));
    uint32_t tag = item_tag(list_tag, block->element_index());
    if (block->tag_id() != tag) morph_element::exec(v, *this, a, block.ptr(), tag);
  }
  keep_selection_in_root(v, blocks[0]);
  return true;
}

bool richtext_ctl::apply_list(view* v, uint32_t list_tag, const attribute_list& attributes) {
  if (!is_list_kind(list_tag)) return false;
  return history.run_edit_action(v, u"apply list", [&](action* a) { return make_list(v, a, list_tag, attributes); });
}

bool richtext_ctl::remove_list(view* v, action* a, uint32_t list_tag) {
  refresh_caret(v);
  if (!ends_in_root(anchor, caret)) return false;
  element* root = get_root();
  element_list items;
  for_each_selected_range(v, [&](element* e, bool& skip) {
    // The closest item around the element: a caret in an item's bold text lifts the item.
    if (!e->is_inside(root, false)) return false;
    for (element* x = e; x && x != root; x = x->parent()) {
      if (!is_item_of(x, list_tag)) continue;
      items.push(element_handle(x));
      skip = true;
      break;
    }
    return false;
  });
  if (items.is_empty()) return false;
  drop_nested(items);
  for (size_t i = items.length(); i-- > 0;) outdent_item(v, *this, a, items[i]);
  keep_selection_in_root(v, items[0]);
  return true;
}

bool richtext_ctl::indent(view* v, bookmark start, bookmark end) {
  refresh_caret(v);
  element_list blocks = blocks_to_indent(v, start, end);
  if (blocks.is_empty()) return false;
  return history.run_edit_action(v, u"indent", [&](action* a) {
    bool changed = false;
    for (const element_handle& block : blocks) {
      if (block->tag_id() == tag::id_dt)
        changed = morph_element::exec(v, *this, a, block.ptr(), tag::id_dd) || changed;
      else if (block->tag_id() != tag::id_dd)
        changed = indent_block(v, a, block.ptr(), blocks.length() == 1) || changed;
    }
    keep_selection_in_root(v, blocks[0]);
    return changed;
  });
}

bool richtext_ctl::indent_block(view* v, action* a, element* e, bool allow_morph) {
  element* parent = e->parent();
  if (!parent) return false;
  uint32_t quote = blockquote_tag();
  if (e->tag_id() != tag::id_li) {
    int32_t kind = tag_kind(int32_t(e->tag_id()));
    // A cell's content goes into the quote: the table keeps its structure.
    if (kind == tag::kind_cell)
      return e->child_count() > 0 && wrap_nodes::exec_clone(v, *this, a, e, 0, e->child_count(), quote, attribute_list());
    if (kind == tag::kind_row || kind == tag::kind_row_group) return false;
    if (e->is_text_block() && e->tag_id() != quote && allow_morph) return morph_element::exec(v, *this, a, e, quote);
    int32_t at = parent->child_position(e);
    return wrap_nodes::exec_clone(v, *this, a, parent, at, at + 1, quote, attribute_list()) != nullptr;
  }
  element* before = e->get_previous_element_sibling();
  if (!before || before->tag_id() != tag::id_li) return false;
  element_handle item(e);
  element* last = before->get_last_element_child();
  delete_node::exec(v, *this, a, e);
  element_handle target(last && is_list_container(last->tag_id()) ? last : nullptr);
  if (!target) {
    target = new element(parent->tag_id());
    insert_node::exec(v, *this, a, before, before->child_count(), node_handle(target.ptr()));
  }
  return insert_node::exec(v, *this, a, target.ptr(), target->child_count(), node_handle(item.ptr()));
}

bool richtext_ctl::stands_below_its_container(element* e) {
  element* container = root_for_node(e);
  return e != container && e->parent() != container;
}

bool richtext_ctl::unindent(view* v, bookmark start, bookmark end) {
  refresh_caret(v);
  element_list blocks = blocks_to_indent(v, start, end);
  if (blocks.is_empty() || blocks[0]->parent() == root_for_node(blocks[0].ptr())) return false;
  return history.run_edit_action(v, u"unindent", [&](action* a) {
    bool changed = false;
    for (size_t i = blocks.length(); i-- > 0;)
      if (stands_below_its_container(blocks[i].ptr())) changed = bool(outdent_item(v, *this, a, blocks[i])) || changed;
    keep_selection_in_root(v, blocks[0]);
    return changed;
  });
}

bool richtext_ctl::cell_selection_active() const { return selection_->has_valid_position() && selection_->table; }

bool richtext_ctl::can_indent(view* v, bookmark start, bookmark end) {
  if (cell_selection_active()) return false;
  element_list blocks = blocks_to_indent(v, start, end);
  for (const element_handle& block : blocks)
    if (block->tag_id() != tag::id_li || block->element_index() == 0) return false;
  return !blocks.is_empty();
}

bool richtext_ctl::can_unindent(view* v, bookmark start, bookmark end) {
  if (cell_selection_active()) return false;
  element_list blocks = blocks_to_indent(v, start, end);
  if (blocks.is_empty()) return false;
  element* q = root_for_node(blocks[0].ptr());
  for (const element_handle& block : blocks)
    if (block.ptr() == q || block->parent() == q || root_for_node(block.ptr()) != q) return false;
  return true;
}

}  // namespace html::behavior
