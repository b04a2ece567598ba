// The atomic edits of document structure: splitting, retagging, attributes, insertion and
// removal of nodes.
#include <utility>

#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/behavior_events.h"
#include "html/dom/edit_count.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/view.h"
#include "tool/exception.h"

namespace html::behavior {

text* text_of(node* n) { return n && n->is_text() ? static_cast<text*>(n) : nullptr; }

// The change is noted even without a view or an element; the update request needs both.
void request_structure_update(view* v, element* e) {
  // The attribute lists and tags changed directly are read by selector matching.
  note_content_changed();
  if (v && e) v->request_update(e, 5);
}

namespace {

// Characters for a text, children for an element, 0 for other nodes. The node must not be null.
int32_t size_of(node* n) {
  if (text* t = text_of(n)) return t->length();
  return n->is_element() ? static_cast<element*>(n)->child_count() : 0;
}

// Cuts the node at the position again and puts the second node it had (joined since, so empty
// or holding its own text) right after it with what follows the cut.
void split_again(view* v, node* n, int32_t position, const node_handle& tail) {
  element* p = n->parent();
  if (!p) throw tool::exception("p");
  // The checks come before the first change, so a failed one leaves the node whole.
  if (position < 0 || position > size_of(n)) throw tool::exception("r");
  if (text* t = text_of(n)) {
    text* rest = text_of(tail.ptr());
    if (!rest) throw tool::exception("pt->is_text()");
    // Copied out before the node is shortened: "hello" cut at 2 gives the tail "llo" and then
    // keeps "he".
    rest->chars.assign(t->chars.to_slice().sub(size_t(position)));
    rest->marks.clear();
    t->chars.resize(size_t(position));
    t->marks.clear();
    note_content_changed();
  } else {
    auto* rest = static_cast<element*>(tail.ptr());
    for (const node_handle& c : take_children(v, static_cast<element*>(n), position, size_of(n))) rest->append_child(c, v);
  }
  p->insert_child_at(n->get_index() + 1, tail, v);
}

// Joins the node with its next sibling, which must be the one recorded. Elements join by
// moving children, not by merge: a split of an implied element made a P, which a merge of
// unequal tags refuses, so the split could never be undone.
void join_again(view* v, node* n, const node_handle& next) {
  if (!n->parent() || n->get_next_sibling() != next.ptr()) throw tool::exception("nn == next");
  if (!n->is_element()) {
    n->merge_with_next_sibling(v);
    return;
  }
  auto* rest = static_cast<element*>(next.ptr());
  for (const node_handle& c : take_children(v, rest, 0, rest->child_count())) static_cast<element*>(n)->append_child(c, v);
  rest->remove_from_parent(true, v);
}

}  // namespace

node_handle split_node::exec(view* v, action* a, node* n, int32_t position, bool force) {
  node_handle tail = n->split_at(v, position, force);
  if (!tail) return nullptr;
  auto* s = new split_node();
  // Measured after the split, because redo cuts at this place whatever position was asked for.
  s->position = size_of(n);
  s->target = n;
  s->tail = tail;
  a->record(s);
  return tail;
}

void split_node::undo(view* v, editing_ctx&) { join_again(v, target.ptr(), tail); }

void split_node::redo(view* v, editing_ctx&) { split_again(v, target.ptr(), position, tail); }

namespace {

void set_tag(view* v, element* e, uint32_t tag) {
  e->tag = tag;
  note_content_changed();
  // Its area repainted and its style matched again.
  e->refresh(v, 0);
}

// Without a view the event is left out, but the structure update still notes the change.
void post_content_change(view* v, element* e) {
  if (v) post_behavior_event(v, e, behavior_code::content_change, 4);
  request_structure_update(v, e);
}

// Child elements of other kinds are moved out when their parent is turned into a paragraph.
bool stays_in_paragraph(const element* e) {
  int32_t kind = tag_kind(int32_t(e->tag_id()));
  return kind == 1 || kind == 3 || kind == 8;
}

}  // namespace

// The tag change is recorded first, and each block moved out adds its own delete and insert to the
// same chain. That is why undo and redo below deal with the tag alone.
bool morph_element::exec(view* v, editing_ctx& ctx, action* a, element* e, uint32_t new_tag) {
  auto* m = new morph_element();
  m->target = e;
  m->old_tag = e->tag;
  m->new_tag = new_tag;
  a->record(m);
  set_tag(v, e, new_tag);
  if (new_tag == tag::id_p && e->parent()) {
    // Blocks cannot stay inside a paragraph: they follow it, in their order.
    element* parent = e->parent();
    // Goes from last to first and inserts right behind the paragraph: with blocks A and B, B is
    // placed first and A then lands before it. The previous sibling is fetched before the move,
    // which would lose it.
    for (element* child = e->get_last_element_child(); child;) {
      element* before = child->get_previous_element_sibling();
      if (!stays_in_paragraph(child)) {
        // The handle keeps the child alive while it has no parent.
        node_handle keep(child);
        delete_node::exec(v, ctx, a, child);
        insert_node::exec(v, ctx, a, parent, e->get_index() + 1, keep);
      }
      child = before;
    }
  }
  post_content_change(v, e);
  return true;
}

void morph_element::undo(view* v, editing_ctx&) {
  set_tag(v, target.ptr(), old_tag);
  post_content_change(v, target.ptr());
}

void morph_element::redo(view* v, editing_ctx&) {
  set_tag(v, target.ptr(), new_tag);
  post_content_change(v, target.ptr());
}

change_attr* change_attr::record(element* e, action* a, tool::chars name) {
  auto* c = new change_attr();
  c->target = e;
  c->name = tool::string(name);
  c->had_value = e->attributes.try_get(attribute_id_of(c->name), c->old_value);
  if (c->had_value) c->old_index = int32_t(e->attributes.find(attribute_id_of(c->name)) - e->attributes.items.begin());
  a->record(c);
  return c;
}

bool change_attr::exec_set(view* v, element* e, action* a, tool::chars name, tool::wchars value) {
  change_attr* c = record(e, a, name);
  c->new_value = tool::ustring(value);
  c->is_set = true;
  e->attributes.set(attribute_id_of(c->name), c->new_value);
  request_structure_update(v, e);
  return true;
}

bool change_attr::exec_remove(view* v, element* e, action* a, tool::chars name) {
  change_attr* c = record(e, a, name);
  e->attributes.remove(attribute_id_of(c->name));
  request_structure_update(v, e);
  return true;
}

void change_attr::put(view* v, bool present, const tool::ustring& value) {
  uint32_t id = attribute_id_of(name);
  attribute_list& list = target->attributes;
  bool was_present = list.has(id);
  if (present)
    list.set(id, value);
  else
    list.remove(id);
  // A removed attribute comes back where it stood, so that undo gives the list back exactly.
  if (present && !was_present && had_value && size_t(old_index) + 1 < list.items.length()) {
    attribute_item item = list.items.last();
    list.items.remove(list.items.length() - 1);
    list.items.insert(size_t(old_index), item);
  }
  request_structure_update(v, target.ptr());
}

// The index is stored as given and reported to the context again by undo, so it must be the place
// where the node really lands.
bool insert_node::exec(view* v, editing_ctx& ctx, action* a, element* parent, int32_t index, const node_handle& n) {
  auto* i = new insert_node();
  i->parent = parent;
  i->index = index;
  i->target = n;
  a->record(i);
  parent->insert_child_at(index, n, v);
  ctx.on_inserted(parent, index, 1);
  return true;
}

void insert_node::undo(view* v, editing_ctx& ctx) {
  ctx.on_removed(parent.ptr(), index, 1);
  target->remove_from_parent(true, v);
}

// The same node goes back in, not a copy, so actions later in the chain that hold it still refer
// to the one in the tree.
void insert_node::redo(view* v, editing_ctx& ctx) {
  parent->insert_child_at(index, target, v);
  ctx.on_inserted(parent.ptr(), index, 1);
}

namespace {

// Checks the range itself, so callers may pass -1 or the child count.
bool is_text_child(element* p, int32_t i) { return i >= 0 && i < p->child_count() && p->child(i)->is_text(); }

// The text a recorded join was made in; a tree that no longer fits the record fails the check.
node* joined_text(element* p, int32_t i) {
  if (!is_text_child(p, i)) throw tool::exception("pn && pn->is_text()");
  return p->child(i).ptr();
}

// A selection end in a text joined into the one before it goes with its characters, rather than
// stay in a node that left the tree.
void follow_join(view* v, editing_ctx& ctx, const node* joined, const node_handle& into, int32_t at) {
  bookmark caret = ctx.get_caret(), anchor = ctx.get_anchor();
  bool moved = false;
  for (bookmark* b : {&caret, &anchor}) {
    if (b->target.ptr() != joined) continue;
    *b = {into, at + b->pos, b->after};
    moved = true;
  }
  if (moved) ctx.set_selection(v, caret, anchor);
}

}  // namespace

bookmark delete_node::exec(view* v, editing_ctx& ctx, action* a, node* n) {
  element* p = n ? n->parent() : nullptr;
  if (!p) throw tool::exception("pn->parent");
  auto* d = new delete_node();
  d->target = n;
  d->parent = p;
  d->index = n->get_index();
  a->record(d);
  int32_t i = d->index;
  n->remove_from_parent(true, v);
  ctx.on_removed(p, i, 1);
  int32_t c = p->child_count();
  if (i > 0 && i < c && is_text_child(p, i - 1) && is_text_child(p, i)) {
    d->merged = p->child(i);
    node_handle into = p->child(i - 1);
    d->merge_position = into->merge_with_next_sibling(v);
    follow_join(v, ctx, d->merged.ptr(), into, d->merge_position);
    return {into, d->merge_position, false};
  }
  if (i == 0 && c > 0 && is_text_child(p, 0)) return p->child(0)->first_caret_position();
  if (i == c && i > 0 && is_text_child(p, i - 1)) return p->child(i - 1)->last_caret_position();
  return {node_handle(p), i, false};
}

void delete_node::undo(view* v, editing_ctx& ctx) {
  // The split comes first: it puts the second text back at index, and inserting the target there
  // then pushes that text one further, as it was before the deletion.
  if (merge_position != bookmark::unset) split_again(v, joined_text(parent.ptr(), index - 1), merge_position, merged);
  parent->insert_child_at(index, target, v);
  ctx.on_inserted(parent.ptr(), index, 1);
}

void delete_node::redo(view* v, editing_ctx& ctx) {
  // The reverse order of undo: the target has to leave first, or the two texts would not be
  // adjacent and the join would fail its check.
  target->remove_from_parent(true, v);
  ctx.on_removed(parent.ptr(), index, 1);
  if (merge_position != bookmark::unset) join_again(v, joined_text(parent.ptr(), index - 1), merged);
}

}  // namespace html::behavior
