// Lifting: the table of outdent_item picks the new tag, the reference element beside which the
// element goes and the parent that receives it; one placement then moves it there. A list
// nested in an outer list's item moves its item into the outer list instead, carrying the
// items after it along as a list nested in it.
#include "html/behaviors/lifting.h"

#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/range_edits.h"
#include "html/behaviors/tag_tests.h"
#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "tool/exception.h"

namespace html::behavior {

namespace {

struct lift_target {
  uint32_t new_tag;
  element* reference;
  element* parent;
};

int32_t index_in_parent(const node* n) {
  element* p = n->parent();
  return p ? p->child_position(n) : -1;
}

bool holds_blocks(const element* e) {
  for (const node_handle& c : e->children) {
    if (!c->is_element()) continue;
    int32_t kind = tag_kind(int32_t(static_cast<const element*>(c.ptr())->tag_id()));
    if (kind != 3 && kind != 0) return true;
  }
  return false;
}

// Splits the item's parent before the item, and each level above it up to the reference;
// the last half made, which holds the item, or none.
node_handle split_before(view* v, action* a, element* item, element* reference) {
  element* level = item->parent();
  int32_t at = index_in_parent(item);
  for (;;) {
    node_handle half = split_node::exec(v, a, level, at, false);
    if (!half || level == reference || !level->parent()) return half;
    at = index_in_parent(half.ptr());
    level = level->parent();
  }
}

void move_into(view* v, editing_ctx& ctx, action* a, const element_handle& item, element* parent, int32_t index) {
  delete_node::exec(v, ctx, a, item.ptr());
  insert_node::exec(v, ctx, a, parent, index, node_handle(item.ptr()));
}

// An element lifted out of the editing root would leave the editor's content.
bool stays_in_root(editing_ctx& ctx, const element* parent) {
  const element* root = ctx.get_root();
  return !root || parent->is_inside(root, true);
}

element_handle place_beside(view* v, editing_ctx& ctx, action* a, element_handle item, const lift_target& t) {
  if (!stays_in_root(ctx, t.parent)) return {};
  element_handle former(item->parent());
  // An element that is its own reference stays where it stands.
  if (t.reference != item.ptr()) {
    element_handle w(t.reference);
    if (is_last_significant_child(item.ptr())) {
      int32_t after = index_in_parent(w.ptr()) + 1;
      move_into(v, ctx, a, item, t.parent, after);
    } else if (is_first_significant_child(item.ptr())) {
      int32_t before = index_in_parent(w.ptr());
      move_into(v, ctx, a, item, t.parent, before);
    } else if (node_handle half = split_before(v, a, item.ptr(), w.ptr())) {
      former = item->parent();
      int32_t between = index_in_parent(half.ptr());
      move_into(v, ctx, a, item, t.parent, between);
    }
  }
  if (item->tag_id() != t.new_tag) morph_element::exec(v, ctx, a, item.ptr(), t.new_tag);
  remove_empty_ancestors(v, ctx, a, former.ptr());
  return item;
}

void delete_if_blank(view* v, editing_ctx& ctx, action* a, node* n) {
  if (n && n->is_element() && n->parent() && is_blank_element(static_cast<element*>(n))) delete_node::exec(v, ctx, a, n);
}

// An item of a list inside an item of an outer list becomes an item of the outer list.
element_handle outdent_nested_item(view* v, editing_ctx& ctx, action* a, element_handle item) {
  element_handle inner(item->parent()), outer_item(inner->parent()), outer_list(outer_item->parent());
  if (!stays_in_root(ctx, outer_list.ptr())) return {};
  node_handle rest_of_list = split_node::exec(v, a, inner.ptr(), index_in_parent(item.ptr()), true);
  if (!rest_of_list) throw tool::exception("new_list");
  node_handle rest_of_item = split_node::exec(v, a, outer_item.ptr(), index_in_parent(rest_of_list.ptr()), true);
  if (!rest_of_item) throw tool::exception("new_list_item");
  delete_node::exec(v, ctx, a, rest_of_list.ptr());
  delete_node::exec(v, ctx, a, item.ptr());
  insert_node::exec(v, ctx, a, outer_list.ptr(), index_in_parent(rest_of_item.ptr()), node_handle(item.ptr()));
  insert_node::exec(v, ctx, a, item.ptr(), 0xFFFF, rest_of_list);
  delete_if_blank(v, ctx, a, rest_of_list.ptr());
  delete_if_blank(v, ctx, a, rest_of_item.ptr());
  // The halves before the item are left empty when it led them.
  delete_if_blank(v, ctx, a, inner.ptr());
  delete_if_blank(v, ctx, a, outer_item.ptr());
  return item;
}

}  // namespace

bool is_last_significant_child(const element* e) {
  if (e->get_next_element_sibling()) return false;
  node* n = e->get_next_sibling();
  return !n || (n->is_text() && n->is_blank());
}

bool is_first_significant_child(const element* e) {
  if (e->get_previous_element_sibling()) return false;
  node* n = e->get_previous_sibling();
  return !n || (n->is_text() && n->is_blank());
}

element_handle outdent_item(view* v, editing_ctx& ctx, action* a, element_handle item) {
  element* p = item ? item->parent() : nullptr;
  element* g = p ? p->parent() : nullptr;
  if (!g) return {};
  uint32_t it = item->tag_id(), pt = p->tag_id(), gt = g->tag_id();
  element* outer = g->parent();
  lift_target t{it, p, g};
  if (it == blockquote_tag())
    t = {it, item.ptr(), p};
  else if (pt == blockquote_tag())
    t = {tag::id_p, p, g};
  else if (pt == tag::id_li)
    t = {tag::id_li, p, g};
  else if (it == tag::id_li && is_list_container(gt))
    t = {tag::id_li, p, g};
  else if (it == tag::id_li && outer && is_list_container(outer->tag_id()))
    return outdent_nested_item(v, ctx, a, std::move(item));
  else if (it == tag::id_li)
    t = {holds_blocks(item.ptr()) ? uint32_t(tag::id_div) : uint32_t(tag::id_p), p, g};
  else if (gt == tag::id_dd || gt == tag::id_dt) {
    if (!outer) return {};
    t = {gt == tag::id_dd ? uint32_t(tag::id_dt) : uint32_t(tag::id_dd), g, outer};
  } else if (pt == tag::id_dd)
    t = {tag::id_dt, p, g};
  else if (pt == tag::id_dt)
    t = {tag::id_dd, p, g};
  else if (it == tag::id_dd || it == tag::id_dt)
    t = {tag::id_p, p, g};
  return place_beside(v, ctx, a, std::move(item), t);
}

element_handle outdent_if_nested(view* v, editing_ctx& ctx, action* a, element_handle item) {
  element* p = item ? item->parent() : nullptr;
  if (!p || !p->parent()) return {};
  uint32_t it = item->tag_id(), pt = p->tag_id();
  bool nested = (it == tag::id_li && is_list_container(pt)) || ((it == tag::id_dt || it == tag::id_dd) && pt == tag::id_dl) ||
                pt == blockquote_tag();
  return nested ? outdent_item(v, ctx, a, std::move(item)) : element_handle();
}

element_handle lift_block(view* v, editing_ctx& ctx, action* a, element_handle block, uint32_t tag) {
  element* p = block ? block->parent() : nullptr;
  element* g = p ? p->parent() : nullptr;
  if (!g) return {};
  lift_target t = block->tag_id() == tag ? lift_target{tag::id_p, block.ptr(), p}
                                         : lift_target{p->tag_id() == tag ? uint32_t(tag::id_p) : block->tag_id(), p, g};
  return place_beside(v, ctx, a, std::move(block), t);
}

}  // namespace html::behavior
