/*
 * Deletes a stretch of an edited tree, joins what then meets and finds a place for the caret.
 * delete_range orders the two ends and picks a path: the whole root, one node, or several nodes.
 * The last path splits the tree at both ends, deletes the whole nodes between and lets merge_at
 * close the seam. Edits of the tree run as atomic edits under the caller's action, and
 * ensure_caret_position then settles the caret. Splits and deletions shift child indexes, so
 * offsets are read only after the cuts they depend on.
 */
#include "html/behaviors/range_edits.h"

#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/dom/common_ancestors.h"
#include "html/dom/text.h"
#include "html/dom/tree_walker.h"
#include "html/markup/tags.h"
#include "tool/exception.h"

namespace html::behavior {

namespace {

bool joinable(view* v, node* left, node* right) {
  if (left->is_text() && right->is_text()) return true;
  if (!left->is_element() || !right->is_element()) return false;
  auto* l = static_cast<element*>(left);
  auto* r = static_cast<element*>(right);
  return l->tag_id() == r->tag_id() && l->attributes.equals(r->attributes) && !l->is_atomic_inline(v);
}

// Counts in the unit that caret offsets use for the node: characters in a text, children in an
// element.
int32_t items_in(const node* n) { return n->is_text() ? static_cast<const text*>(n)->length() : static_cast<const element*>(n)->child_count(); }

bool is_inline_box(view* v, element* e) { return e->is_non_block_display(v) && !e->is_block_box(v); }

element* nearest_block(view* v, node* n) { return n->find_ancestor_by_test(v); }

// The children [from, end of e) as handles, taken out of e.
node_list take_tail(view* v, editing_ctx& ctx, action* a, element* e, int32_t from) {
  node_list tail;
  // The handles are collected before the deletion, since they keep the nodes alive for the caller
  // to insert elsewhere.
  for (int32_t i = from; i < e->child_count(); ++i) tail.push(e->child(i));
  if (!tail.is_empty()) delete_nodes_range::exec(v, ctx, a, e, from, e->child_count());
  return tail;
}

// Both ends in texts of different blocks: what follows the end in its block joins the start's
// block, and the end's block goes with the ancestors it leaves blank.
bookmark join_blocks(view* v, editing_ctx& ctx, action* a, element* common, element* k, element* l, bookmark& start, bookmark& end,
                     bool prefer_right) {
  bool split = false;
  bookmark none;
  // The end is cut first. The cut at the start is then handed the end as well, because splitting
  // there can change what the end counts from.
  split_up_to(v, ctx, a, end, l, true, split, none);
  split_up_to(v, ctx, a, start, k, false, split, end);
  // The tail must leave the end's block before that block is deleted. With "ab|c" and "d|ef" as
  // the two blocks, "ef" is saved, "c" is deleted, "d" goes with its block, and the first block
  // ends up as "abef".
  node_list tail = take_tail(v, ctx, a, l, end.caret_offset());
  delete_nodes_between(v, ctx, a, common, start, end);
  int32_t at = start.caret_offset();
  if (!tail.is_empty()) insert_nodes::exec(v, ctx, a, k, at, tail.to_slice());
  element* above = l->parent();
  // The parent is read first, because the deleted block no longer has one. The climb stops at the
  // common ancestor, at the root or at the first ancestor that is not blank.
  delete_node::exec(v, ctx, a, l);
  while (above && above != common && above != ctx.get_root() && is_blank_element(above)) {
    element* next = above->parent();
    delete_node::exec(v, ctx, a, above);
    above = next;
  }
  k->drop_layout(v);
  return merge_at(v, ctx, a, k, at, prefer_right);
}

// Cuts both ends up to the base and deletes the whole children between them.
bookmark cut_between(view* v, editing_ctx& ctx, action* a, element* base, bookmark& start, bookmark& end, bool prefer_right) {
  bool split = false;
  bookmark none;
  split_up_to(v, ctx, a, end, base, end.after, split, none);
  split_up_to(v, ctx, a, start, base, start.after, split, end);
  // After both cuts the two ends count children of the base, so the offsets can be used as a
  // range. If they are equal there is nothing to delete, but the neighbours are still joined.
  int32_t from = start.caret_offset(), to = end.caret_offset();
  if (from < to) delete_nodes_range::exec(v, ctx, a, base, from, to);
  base->drop_layout(v);
  return merge_at(v, ctx, a, base, from, prefer_right);
}

// Both ends in different nodes under one common ancestor inside the root.
bookmark delete_across(view* v, editing_ctx& ctx, action* a, node* common, bookmark& start, bookmark& end, bool prefer_right) {
  if (!common->is_element()) return {};
  auto* base = static_cast<element*>(common);
  if (start.target->is_text() && end.target->is_text()) {
    element* k = nearest_block(v, start.target.ptr());
    element* l = nearest_block(v, end.target.ptr());
    // True when both blocks hold the common ancestor, or are it: the range then stays within one
    // block, and no blocks need joining.
    if (k && l && common->is_inside(k, true) && common->is_inside(l, true)) {
      element* r = split_range_at_common_ancestor(v, ctx, a, start, end, true);
      if (!r->is_inside(ctx.get_root(), true)) return {};
      int32_t from = start.caret_offset(), to = end.caret_offset();
      if (from < to) delete_nodes_range::exec(v, ctx, a, r, from, to);
      return merge_at(v, ctx, a, r, from, prefer_right);
    }
    // Blocks side by side under the common ancestor; where one holds the other, deleting the
    // end's block would take the start's with it, so both are cut at the common ancestor.
    if (k && l && k != l && k->is_inside(base, false) && l->is_inside(base, false))
      return join_blocks(v, ctx, a, base, k, l, start, end, prefer_right);
  }
  return cut_between(v, ctx, a, base, start, end, prefer_right);
}

}  // namespace

// Leaves an invalid bookmark, or one whose position is unset, as it is.
void normalize_position(bookmark& b) {
  if (b.is_valid() && b.pos != bookmark::unset) b.target->step_position_flag(b);
}

// Changes the caller's bookmarks: they come back in document order, both counting children of the
// returned element, with the range's whole children between them. With climb, ends that share one
// element are cut a level higher, so that element itself is split, unless it is the root.
element* split_range_at_common_ancestor(view* v, editing_ctx& ctx, action* a, bookmark& start, bookmark& end, bool climb) {
  normalize_position(start);
  normalize_position(end);
  if (start.is_valid() && end.is_valid() && start > end) start.swap(end);
  element* root_s = ctx.root_for_bookmark(start);
  element* root_e = ctx.root_for_bookmark(end);
  // This check and the one on the base come before the first split, so a throw leaves the tree
  // unchanged.
  if (root_s != root_e || !root_e || !start.is_live() || !end.is_live()) throw tool::exception("(root_s == root_e) && root_e");
  element* es = start.target->get_element_self();
  element* ee = end.target->get_element_self();
  node* common = common_ancestor_a(es, ee);
  element* base = common && common->is_element() ? static_cast<element*>(common) : nullptr;
  if (base && climb && es == ee && base == es && base != root_s && base->parent()) base = base->parent();
  if (!base || !base->is_inside(root_s, true)) throw tool::exception("base->belongs_to(root_s, true)");
  bool split = false;
  bookmark none;
  split_up_to(v, ctx, a, end, base, true, split, none);
  split_up_to(v, ctx, a, start, base, false, split, end);
  return base;
}

// The index names the gap between child index - 1 and child index. Joining goes on downwards until
// two neighbours do not match or two texts have become one, and the result is the caret position
// at the seam.
bookmark merge_at(view* v, editing_ctx& ctx, action* a, element* e, int32_t index, bool prefer_right) {
  // One level a turn: two like elements join, then their children that now meet.
  for (;;) {
    int32_t count = e->child_count();
    node_handle left = index >= 1 && index <= count ? e->child(index - 1) : node_handle();
    node_handle right = index >= 0 && index < count ? e->child(index) : node_handle();
    // Nothing stands before the gap, so there is nothing to join: the caret goes to the start of
    // the right child, or into the element itself when it has none.
    if (!left) {
      if (right) return right->first_caret_position();
      e->ensure_layout(v);
      return e->first_caret_position();
    }
    if (!right) return left->last_caret_position();
    if (!joinable(v, left.ptr(), right.ptr())) return prefer_right ? right->first_caret_position() : left->last_caret_position();
    if (left->is_text()) {
      // The seam is taken before the right text is added, so it stays at the join: "ab" and "cd"
      // become "abcd" with the caret after "b". The insertion works with a copy of it.
      bookmark seam = left->make_end_position();
      bookmark at = seam;
      tool::ustring chars = right->get_text();
      if (!chars.is_empty()) insert_text::exec(v, ctx, a, at, chars.to_slice());
      delete_node::exec(v, ctx, a, right.ptr());
      return seam;
    }
    auto* l = static_cast<element*>(left.ptr());
    auto* r = static_cast<element*>(right.ptr());
    // The left element's old child count is the gap where the two sets of children meet. With 2
    // children on the left and 3 on the right, the next turn compares children 1 and 2 of the left
    // element.
    int32_t n = l->child_count();
    node_list moved = take_tail(v, ctx, a, r, 0);
    if (!moved.is_empty()) insert_nodes::exec(v, ctx, a, l, n, moved.to_slice());
    delete_node::exec(v, ctx, a, r);
    e = l;
    index = n;
  }
}

// Deletes the nodes that lie wholly between the two marks; a node that holds one of them stays.
// Nodes are collected first and deleted after the walk, so the walker never stands in a changing
// tree.
void delete_nodes_between(view* v, editing_ctx& ctx, action* a, element* container, const bookmark& start, const bookmark& end) {
  node_list doomed;
  tree_walker walk(container);
  node_handle n;
  while (walk.next(n)) {
    if (n.ptr() == container || n == start.target || n == end.target) continue;
    if (n->make_start_position() > start && n->make_end_position() < end) {
      doomed.push(n);
      // The children go with their parent and must not be listed a second time.
      walk.skip_children = true;
    }
  }
  // Last first: a deletion never joins two texts that are both still to go.
  for (size_t i = doomed.length(); i-- > 0;) delete_node::exec(v, ctx, a, doomed[i].ptr());
}

bookmark remove_with_empty_ancestors(view* v, editing_ctx& ctx, action* a, node* n) {
  element* p = n->parent();
  if (!p) throw tool::exception("pn->parent");
  element* root = ctx.get_root();
  // A text that is the only child of a block is emptied, not deleted, so the block keeps a place
  // for the caret. If it is empty already, no edit is made.
  if (text* t = text_of(n); t && p->child_count() == 1 && p->is_block_box(v)) {
    if (t->length() == 0) return t->first_caret_position();
    return delete_text_range::exec(v, ctx, a, t, 0, t->length());
  }
  if (n == root) throw tool::exception("pn != root");
  bookmark kept = delete_node::exec(v, ctx, a, n);
  element* e = p;
  // Climbs through inline elements left without content and stops at a block, at the root or at
  // the root the caret belongs to. A paragraph therefore stays even when its last inline element
  // goes.
  while (e != root && e->parent() && e->is_empty_content() && is_inline_box(v, e) && e != ctx.root_for_bookmark(kept)) {
    element* above = e->parent();
    kept = delete_node::exec(v, ctx, a, e);
    e = above;
  }
  // The element where the climb stopped may now be empty; a text without characters gives the
  // caret somewhere to stand.
  if (e->is_empty_content()) {
    node_handle blank(new text(u""));
    insert_node::exec(v, ctx, a, e, 0, blank);
    return blank->first_caret_position();
  }
  return kept;
}

// Unlike remove_with_empty_ancestors, this also takes blocks, and its test is for blank elements.
// The root and anything outside it stay.
void remove_empty_ancestors(view* v, editing_ctx& ctx, action* a, element* e) {
  element* root = ctx.get_root();
  while (e && e != root && e->parent() && e->is_inside(root, false) && is_blank_element(e)) {
    element* above = e->parent();
    delete_node::exec(v, ctx, a, e);
    e = above;
  }
}

// Turns a position left by an edit into one where the caret can stand. An empty root first gets a
// line with an empty text, so an editor is not left without a line.
bookmark ensure_caret_position(view* v, richtext_ctl& ed, action* a, bookmark position, bool forward) {
  element* root = ed.get_root();
  if (!root) throw tool::exception("root");
  if (ed.is_empty(root) == 1) {
    if (root->child_count() > 0) delete_nodes_range::exec(v, ed, a, root, 0, root->child_count());
    element_handle line(new element(tag::id_text));
    // Only a rich text editor marks the line as synthetic; in a plain editor it is a line like the
    // others.
    if (!ed.is_plain_text()) line->state |= state::synthetic;
    // The text is put in while the line is still outside the tree, so line and text enter it with
    // one recorded insertion.
    line->insert_child_at(0, node_handle(new text(tool::wchars())), nullptr);
    insert_node::exec(v, ed, a, root, 0, node_handle(line.ptr()));
    root->ensure_layout(v);
    return line->first_caret_position();
  }
  root->ensure_layout(v);
  // Layout must be up to date before a position is tested. A position that is not live is handed
  // back as it came, so callers may still get an invalid one.
  if (!position.is_live() || position.advance_into(v)) return position;
  int back = forward ? 0 : 1, ahead = forward ? 1 : 0;
  // Steps one way, then back again if that reached a text, which brings the caret to a real stop
  // near the old place. The direction decides which side is tried first.
  ed.move_caret_in_root(v, position, back, {});
  if (position.target->is_text()) ed.move_caret_in_root(v, position, ahead, {});
  if (!position.advance_into(v)) {
    // Tried on a copy, so a move that fails leaves the position as it was for the last attempt
    // below.
    bookmark before = position;
    if (ed.move_caret_in_root(v, before, 0, {})) {
      position = before;
      position.after = true;
    }
  }
  if (!position.advance_into(v)) ed.move_caret_in_root(v, position, 8, {});
  return position;
}

bookmark delete_range(view* v, richtext_ctl& ed, action* a, bookmark start, bookmark end, bool prefer_right) {
  // An empty range is returned at once, without an edit and without a look at the root.
  if (start.same_as(end)) return start;
  element* root = ed.get_root();
  if (!root) throw tool::exception("root");
  if (!start.is_live() || !end.is_live()) return {};
  if (start > end) start.swap(end);
  bookmark caret = start;
  bookmark first = root->first_caret_position(), last = root->last_caret_position(), s = start, e = end;
  // The ends are compared with the root's limits in normalized form. The copies s and e serve only
  // this test; the deletion goes on with the ends as given.
  for (bookmark* b : {&first, &last, &s, &e}) normalize_position(*b);
  if (s.same_as(first) && e.same_as(last)) {
    // When everything is selected, the root's children go in one edit, and ensure_caret_position
    // supplies the blank line.
    if (root->child_count() > 0) delete_nodes_range::exec(v, ed, a, root, 0, root->child_count());
    return ensure_caret_position(v, ed, a, caret, !prefer_right);
  }
  if (start.target == end.target) {
    node* n = start.target.ptr();
    int32_t from = start.caret_offset(), to = end.caret_offset();
    // The range covers the whole node, so the node goes along with the inline ancestors it leaves
    // empty. In a text of 3 characters, 0 to 3 takes this path, while 1 to 3 only deletes
    // characters. The root is exempt and loses just its children.
    if (from <= 0 && to >= items_in(n) && n != root)
      caret = remove_with_empty_ancestors(v, ed, a, n);
    else if (n->is_text())
      caret = delete_text_range::exec(v, ed, a, n, from, to);
    else if (from < to && from < items_in(n))
      delete_nodes_range::exec(v, ed, a, static_cast<element*>(n), from, to);
    return ensure_caret_position(v, ed, a, caret, !prefer_right);
  }
  node* common = common_ancestor_a(start.target.ptr(), end.target.ptr());
  // The common ancestor must lie in the root, or nothing is deleted and the answer is an invalid
  // bookmark.
  if (!common || !common->is_inside(root, true)) return {};
  caret = delete_across(v, ed, a, common, start, end, prefer_right);
  // The flags run opposite ways: preferring the right side of the seam means looking backward
  // first for a caret stop.
  return ensure_caret_position(v, ed, a, caret, !prefer_right);
}

}  // namespace html::behavior
