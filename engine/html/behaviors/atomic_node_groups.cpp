// The atomic edits that move runs of children: wrapping, unwrapping, inserting and deleting
// several nodes, and splitting up through several levels.
#include <algorithm>

#include "html/behaviors/atomic_edits.h"
#include "html/view/view.h"
#include "tool/exception.h"

namespace html::behavior {

namespace {

// Builds the undoable edits on runs of sibling nodes. An edit's exec fills a step object with the
// parent, the indices and the nodes, records it in the action and only then changes the tree; undo
// and redo replay the change from those stored fields. The indices fit only the tree as the step
// left it, so steps must be undone in reverse order. Splitting upwards has no step of its own and
// goes through split_node level by level.
void check_parent(const element* p) {
  if (!p) throw tool::exception("pel");
}

}  // namespace

// The run is copied first, because removal changes parent->children, and detached from last to
// first so that the nodes still waiting keep their indices. Bounds are clamped: of 5 children, (3,
// 9) takes children 3 and 4, and an end below start takes nothing.
node_list take_children(view* v, element* parent, int32_t start, int32_t end) {
  start = std::clamp(start, 0, parent->child_count());
  end = std::clamp(end, start, parent->child_count());
  node_list taken(parent->children.to_slice().sub(size_t(start), size_t(end - start)));
  for (size_t i = taken.length(); i-- > 0;) taken[i]->remove_from_parent(false, v);
  return taken;
}

// Returns the tail made at the last level climbed, or null when that level needed no split.
// split_happened is only ever set to true here, so the caller must clear it first.
node_handle split_up_to(view* v, editing_ctx& ctx, action* a, bookmark& at, element* limit, bool after, bool& split_happened,
                        bookmark& tracked, bool force) {
  node_handle made;
  // One level a turn, up to the limit: a loop, for a tree may be thousands of levels deep.
  while (at.is_valid() && at.target.ptr() != limit) {
    node* n = at.target.ptr();
    if (!n->parent()) throw tool::exception("p");
    int32_t d = at.caret_offset();
    node_handle tail = split_node::exec(v, a, n, d, force);
    // Forcing applies to the first level only; the ancestors split only where split_node finds it
    // needed.
    force = false;
    if (tail) {
      // A tracked position in the part that moved follows it into the tail: after a split at 4,
      // offset 6 becomes offset 2 there.
      if (tracked.target.ptr() == n && tracked.caret_offset() >= d) {
        tracked = {tail, tracked.caret_offset() - d, false};
      } else if (tracked.target.ptr() == n->parent() && !after) {
        tracked.pos = tracked.pos == bookmark::unset ? 1 : tracked.pos + 1;
      }
      // Both choices name the gap between the two halves, seen from the head or from the tail; the
      // parent is cut there on the next turn.
      at = after ? n->get_position_in_parent(true) : tail->get_position_in_parent(false);
      split_happened = true;
      made = tail;
    } else {
      made = nullptr;
      // Without a split the position leaves n on the side where it stood, and after decides only
      // for a position at neither edge.
      if (n->is_position_at_start(at))
        at = n->get_position_in_parent(false);
      else if (n->is_position_at_last(at))
        at = n->get_position_in_parent(true);
      else
        at = n->get_position_in_parent(after);
    }
  }
  return made;
}

// The limit is the parent of e, so e itself is the last node split and the result is its second
// half. It throws when that last level made no tail, and at ends up in the parent.
element* split_up_to_element(view* v, editing_ctx& ctx, action* a, bookmark& at, element* e, bookmark& tracked) {
  bool split = false;
  node_handle second = split_up_to(v, ctx, a, at, e->parent(), false, split, tracked);
  if (!second || !second->is_element()) throw tool::exception("pn && pn->is_element()");
  return static_cast<element*>(second.ptr());
}

// The wrapper should come in empty and outside the tree: redo appends the run to whatever it
// holds, and undo moves all its children out to the parent.
element* wrap_nodes::exec(view* v, editing_ctx& ctx, action* a, element* parent, int32_t start, int32_t end, element* wrapper) {
  auto* w = new wrap_nodes();
  w->parent = parent;
  w->wrapper = wrapper;
  w->start = start;
  w->end = end;
  a->record(w);
  parent->invalidate_style(v, false);
  w->redo(v, ctx);
  return wrapper;
}

element* wrap_nodes::exec_clone(view* v, editing_ctx& ctx, action* a, element* parent, int32_t start, int32_t end, uint32_t tag,
                                const attribute_list& attributes) {
  // The handle keeps the new element alive until the step holds it. The two highest tag values
  // become 0.
  element_handle wrapper(new element(tag >= 0xFFFFFFFEu ? 0 : tag));
  wrapper->attributes.assign(attributes);
  return exec(v, ctx, a, parent, start, end, wrapper.ptr());
}

// The wrapper goes out first, which leaves start as the gap to fill. With A B C D wrapped from 1
// to 3 the parent holds A W D; removing W and inserting B C at 1 gives the first order back.
void wrap_nodes::undo(view* v, editing_ctx&) {
  int32_t at = std::clamp(start, 0, parent->child_count());
  wrapper->remove_from_parent(false, v);
  node_list moved = take_children(v, wrapper.ptr(), 0, wrapper->child_count());
  parent->insert_children_at(at, moved.to_slice(), v);
}

void wrap_nodes::redo(view* v, editing_ctx&) {
  node_list moved = take_children(v, parent.ptr(), start, end);
  for (const node_handle& n : moved) wrapper->append_child(n, v);
  // Clamped again because taking the run out has made the parent shorter.
  parent->insert_child_at(std::clamp(start, 0, parent->child_count()), node_handle(wrapper.ptr()), v);
  request_structure_update(v, wrapper.ptr());
  request_structure_update(v, parent.ptr());
}

namespace {

// Shared by exec and redo. The list from take_children can be dropped, since the step already
// holds the same nodes in children; they go in at the index the target has just left.
void unwrap(unwrap_element& u, view* v) {
  take_children(v, u.target.ptr(), 0, u.target->child_count());
  u.target->remove_from_parent(true, v);
  u.parent->insert_children_at(u.index, u.children.to_slice(), v);
  request_structure_update(v, u.parent.ptr());
}

}  // namespace

std::pair<bookmark, bookmark> unwrap_element::exec(view* v, action* a, element* e) {
  element* p = e->parent();
  check_parent(p);
  auto* u = new unwrap_element();
  u->parent = p;
  u->index = std::max(e->get_index(), 0);
  u->target = e;
  u->children.assign(e->children.to_slice());
  a->record(u);
  unwrap(*u, v);
  // An element without children leaves nothing to select, so both ends fall to the start of the
  // parent.
  if (u->children.is_empty()) return {p->make_start_position(), p->make_start_position()};
  return {u->children[0]->first_caret_position(), u->children.last()->last_caret_position()};
}

// The children must leave the parent before the target returns at their index; the target was
// emptied by unwrap, so appending restores their order.
void unwrap_element::undo(view* v, editing_ctx&) {
  take_children(v, parent.ptr(), index, index + int32_t(children.length()));
  parent->insert_child_at(index, node_handle(target.ptr()), v);
  for (const node_handle& n : children) target->append_child(n, v);
  request_structure_update(v, parent.ptr());
}

void unwrap_element::redo(view* v, editing_ctx&) { unwrap(*this, v); }

insert_nodes* insert_nodes::exec(view* v, editing_ctx& ctx, action* a, element* parent, int32_t index, tool::slice<node_handle> nodes) {
  check_parent(parent);
  auto* i = new insert_nodes();
  i->parent = parent;
  i->index = index;
  i->nodes.assign(nodes);
  a->record(i);
  i->redo(v, ctx);
  return i;
}

void insert_nodes::undo(view* v, editing_ctx& ctx) {
  ctx.on_removed(parent.ptr(), index, int32_t(nodes.length()));
  // Nodes are removed through their handles, not by index, from the last back.
  for (size_t i = nodes.length(); i-- > 0;) nodes[i]->remove_from_parent(true, v);
}

void insert_nodes::redo(view* v, editing_ctx& ctx) {
  parent->insert_children_at(index, nodes.to_slice(), v);
  ctx.on_inserted(parent.ptr(), index, int32_t(nodes.length()));
}

// The bounds are clamped before they are stored, so undo and redo use them as they are. An empty
// run throws, and the returned position is the place where the gap closed.
bookmark delete_nodes_range::exec(view* v, editing_ctx& ctx, action* a, element* parent, int32_t start, int32_t end) {
  check_parent(parent);
  start = std::clamp(start, 0, parent->child_count());
  end = std::clamp(end, start, parent->child_count());
  if (start == end) throw tool::exception("r");
  auto* d = new delete_nodes_range();
  d->parent = parent;
  d->removed.assign(parent->children.to_slice().sub(size_t(start), size_t(end - start)));
  d->start = start;
  d->end = end;
  a->record(d);
  d->redo(v, ctx);
  return {node_handle(parent), start, false};
}

void delete_nodes_range::undo(view* v, editing_ctx& ctx) {
  parent->insert_children_at(start, removed.to_slice(), v);
  ctx.on_inserted(parent.ptr(), start, end - start);
}

void delete_nodes_range::redo(view* v, editing_ctx& ctx) {
  for (int32_t i = start; i < end; ++i) {
    // The list closes up after each removal, so the next node is again at start: deleting 2 to 5
    // removes child 2 three times.
    node_handle n = parent->child(start);
    if (!n) throw tool::exception("r");
    n->remove_from_parent(true, v);
  }
  ctx.on_removed(parent.ptr(), start, end - start);
}

}  // namespace html::behavior
