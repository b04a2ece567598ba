// Insertion, removal, splitting, merging, cloning and disposal of children.
#include <algorithm>
#include <typeinfo>
#include <unordered_set>

#include "html/paint/animation.h"
#include "html/markup/attribute_names.h"
#include "html/style/css_content.h"
#include "html/dom/element.h"
#include "html/dom/edit_count.h"
#include "html/dom/element_class.h"
#include "html/dom/holders.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"
#include "html/markup/tags.h"
#include "html/dom/text.h"
#include "html/view/view.h"
#include "tool/exception.h"

namespace html {
namespace {

// Whether inserting n into e would make n its own ancestor.
bool would_cycle(const element* e, const node* n) {
  if (n == e) return true;
  // A node without children is nobody's ancestor: the common case of a fresh child costs
  // nothing.
  if (!n->is_element() || !n->has_child_nodes()) return false;
  // The climb starts at e and follows parents, so it finds n at any height above the insertion
  // point.
  for (const element* p = e; p; p = p->parent())
    if (p == n) return true;
  return false;
}

void tell_view_inserted(element* e, view* v) {
  e->request_update(v, 5);
  v->request_element_refresh(e, 1);
}

}  // namespace

// Appending a node that is already a child here moves it to the end, since it is first removed
// from its parent without disposal. A null child, or one that contains this element, is ignored.
void element::append_child(const node_handle& child, view* v) {
  if (!child || would_cycle(this, child.ptr())) return;
  // A fragment is emptied and its children go in as one batch, so the fragment itself never
  // becomes a child. When this element is a fragment root too, the child is linked whole.
  if (!is_fragment_root() && child->is_fragment_root()) {
    node_list taken;
    child->take_children(taken);
    append_children(taken.to_slice(), v);
    return;
  }
  if (child->is_connected() && child->parent()) child->parent()->remove_child_node(child.ptr(), false, v);
  push_last_child(child);
  after_append(v);
}

// Skips the null, cycle, fragment and old-parent checks of append_child, so the caller must pass a
// non-null node that was just made and has no parent.
void element::append_new_child(node_handle child, view* v) {
  push_last_child(std::move(child), true);
  after_append(v);
}

void element::after_append(view* v) {
  internal_flags &= ~flag::inherited_states_cached;
  // The view is told here only when defer_to_mutation_scope returns true; otherwise this method
  // sends no notice.
  if (v && v->defer_to_mutation_scope(this, 1)) tell_view_inserted(this, v);
}

// A whole numbering stays whole: the new last child takes the next numbers, so that a run of
// appends, each followed by a look at the siblings, does not number every child again.
void element::push_last_child(node_handle child, bool made_now) {
  // This must be read before the child is added. A numbering counts as whole only if the flag is
  // set and no stale position is recorded. Element indexes skip other nodes: after element 0, a
  // text and element 1, a new element gets 2.
  bool numbered = has_flag(flag::children_numbered) && children_stale_from == INT32_MAX;
  int32_t element_index = 0;
  if (numbered && child->is_element())
    for (size_t i = children.length(); i-- > 0;)
      if (children[i]->is_element()) {
        element_index = static_cast<const element*>(children[i].ptr())->element_index_value + 1;
        break;
      }
  // The handle is moved into the list below, so the raw pointer is taken first for the index
  // update at the end.
  node* n = child.ptr();
  if (made_now)
    n->link_new_child(this, child_count());
  else
    n->attach_to_parent(this, child_count());
  children.push(std::move(child));
  if (!numbered)
    internal_flags &= ~flag::children_numbered;
  else if (n->is_element())
    static_cast<element*>(n)->element_index_value = element_index;
}

void element::append_children(tool::slice<node_handle> nodes, view* v) { insert_children_at(child_count(), nodes, v); }

void element::insert_child_at(int index, const node_handle& child, view* v) {
  if (!child || would_cycle(this, child.ptr())) return;
  if (!is_fragment_root() && child->is_fragment_root()) {
    node_list taken;
    child->take_children(taken);
    insert_children_at(index, taken.to_slice(), v);
    return;
  }
  // A move within the same parent only takes the entry out of the list, without the removal steps.
  // The index then applies to the shortened list: with A B C, inserting A at 2 gives B C A.
  if (child->parent() == this) {
    int old = child_position(child.ptr());
    if (old >= 0) {
      children.remove(size_t(old));
      mark_children_stale(old);
    }
  } else if (child->parent() && child->is_connected()) {
    child->remove_from_parent(false, v);
  }
  // Clamping comes after the removal above, because that may have shortened the list; a negative
  // index means the front, one too large the end.
  int at = std::clamp(index, 0, child_count());
  child->attach_to_parent(this, at);
  children.insert(size_t(at), child);
  internal_flags &= ~(flag::children_numbered | flag::inherited_states_cached);
  if (v && v->defer_to_mutation_scope(this, 1)) {
    // Numbering is brought up to date before the restyle requests, which go to each element child,
    // not just the new one.
    number_children();
    for (const node_handle& c : children)
      if (c->is_element()) static_cast<element*>(c.ptr())->request_restyle(v);
    tell_view_inserted(this, v);
    return;
  }
  // Every index from the first moved place on is stale, with or without a view.
  mark_children_stale(at);
}

// Nodes are not taken out of a former parent here. split_at and merge_with_next_sibling therefore
// empty the old list and clear the parent links before they pass their nodes on.
void element::insert_children_at(int index, tool::slice<node_handle> nodes, view* v) {
  int at = std::clamp(index, 0, child_count());
  int next = at;
  for (const node_handle& n : nodes) {
    // A skipped node does not advance the position, so no gap arises: three nodes at 2 with a null
    // in the middle land at 2 and 3.
    if (!n || would_cycle(this, n.ptr())) continue;
    n->attach_to_parent(this, next);
    children.insert(size_t(next++), n);
  }
  internal_flags &= ~(flag::children_numbered | flag::inherited_states_cached);
  mark_children_stale(at);
  if (v && v->defer_to_mutation_scope(this, 1)) tell_view_inserted(this, v);
}

// The range is half open and its end is clamped: with 5 children, 3 to 9 removes those at 3 and 4.
// A start outside the list removes nothing.
void element::remove_children_range(int start, int end, view* v) {
  if (start < 0 || start >= child_count()) return;
  end = std::min(end, child_count());
  if (start >= end) return;
  bool report = v && v->defer_to_mutation_scope(this, 2);
  if (report) request_update(v, 5);
  for (int i = start; i < end; ++i) {
    node* c = children[size_t(i)].ptr();
    // Disposal runs while the child is still linked to this parent, and only for elements when
    // there is a view; the links are cut just after.
    if (v && c->is_element()) c->dispose_node(v);
    c->reset_owner();
    c->clear_parent();
  }
  children.remove(size_t(start), size_t(end - start));
  internal_flags &= ~flag::children_numbered;
  mark_children_stale(start);
  if (report) drop_layout(v);
}

int element::on_child_removed(node* child) {
  // A stale index must never take another child out: the position is checked, else searched.
  int i = child_position(child);
  if (i >= 0) {
    node_handle keep(children[size_t(i)]);
    children.remove(size_t(i));
    mark_children_stale(i);
  }
  child->set_index(-1);
  return i;
}

void element::replace_child(node* old_child, bool detach, const node_handle& new_child, view* v) {
  // The position has to be read before the removal, which loses it. If old_child is not a child
  // here, the new one goes to the end.
  int at = old_child->parent() == this ? child_position(old_child) : -1;
  old_child->remove_from_parent(detach, v);
  insert_child_at(at < 0 ? child_count() : at, new_child, v);
}

// Makes the given order the complete child list: nodes from elsewhere are brought in, and present
// children that are not named are disposed of.
void element::arrange_children(tool::slice<node_handle> order, view* v) {
  // Keeps this element alive while nodes are removed and disposed of below.
  element_handle hold(this);
  std::unordered_set<const node*> wanted;
  node_list arranged;
  arranged.reserve(order.length);
  // Nulls, ancestors of this element and repeats are dropped, the first mention winning: A, null,
  // B, A becomes A, B.
  for (const node_handle& n : order)
    if (n && !would_cycle(this, n.ptr()) && wanted.insert(n.ptr()).second) arranged.push(n);
  for (const node_handle& n : arranged)
    if (n->parent() != this && n->parent()) n->remove_from_parent(false, v);
  // The children that go are disposed of while still linked, as a range removal does, and the
  // view hears of the whole change once.
  node_list leaving;
  for (const node_handle& c : children)
    if (!wanted.count(c.ptr())) leaving.push(c);
  for (const node_handle& c : leaving) c->dispose_node(v);
  for (const node_handle& c : leaving) {
    c->reset_owner();
    c->clear_parent();
  }
  // Only newcomers are attached. Children that stay keep their parent link, and their positions
  // are marked stale because the order may have changed.
  for (size_t i = 0; i < arranged.length(); ++i)
    if (arranged[i]->parent() != this) arranged[i]->attach_to_parent(this, int(i));
  children = std::move(arranged);
  internal_flags &= ~(flag::children_numbered | flag::inherited_states_cached);
  mark_children_stale(0);
  // Insertions elsewhere pass 1 and removals pass 2, so 3 reports both when some children left.
  if (v && v->defer_to_mutation_scope(this, leaving.is_empty() ? 1 : 3)) {
    number_children();
    for (const node_handle& c : children)
      if (c->is_element()) static_cast<element*>(c.ptr())->request_restyle(v);
    tell_view_inserted(this, v);
  }
}

void element::reindex_children(view* v, int refresh_kind, bool report) {
  number_children();
  derive_attribute_states();
  if (report) {
    request_update(v, 5);
    if (v) v->request_element_refresh(this, refresh_kind);
    return;
  }
  drop_layout(nullptr);
  refresh(nullptr, 0);
}

void element::dispose_children(view* v) {
  if (children.is_empty()) return;
  if (v) {
    for (size_t i = 0; i < children.length(); ++i)
      if (children[i]->is_element()) children[i]->dispose_node(v);
    if (v->defer_to_mutation_scope(this, 2)) {
      request_update(v, 5);
      v->request_element_refresh(this, 2);
    }
  }
  drop_layout(v);
  // The list is moved out first, so this element already has no children while each one is
  // detached, last to first.
  node_list taken = std::move(children);
  for (size_t i = taken.length(); i-- > 0;) taken[i]->detach_from_parent(this);
}

bool element::remove_from_parent(bool dispose, view* v) {
  // The count is taken before the handle below adds a reference; afterwards a sole holder could no
  // longer be recognized by a count of 1.
  int32_t count_before = get_ref_count();
  element_handle self(this);
  if (v) {
    // The view hears of the removal while the element is still linked. An element with a single
    // holder is disposed of even when the caller did not ask for it.
    if (is_connected()) v->on_element_removed(this, true);
    if (count_before == 1 || dispose) dispose_node(v);
  }
  if (!remove_from_parent_node(dispose, v)) return false;
  unbind_subtree(v);
  // A style set owned by another element is dropped on leaving the tree; one owned by this element
  // stays.
  if (style_set && style_set->owner != this) style_set.reset();
  if (dispose)
    internal_flags &= ~flag::states_derived;
  else
    internal_flags |= flag::states_derived;
  return true;
}

namespace {

// The steps of disposal that come before the element's subtree is disposed.
void dispose_enter(element* e, view* v) {
  // The mark goes on before any hook runs, so ensure_layout already refuses to build a layout for
  // this element.
  e->internal_flags |= flag::disposed;
  if (v) v->on_element_script_hook(e);
  e->clear_listeners();
  if (v && e->animations) v->remove_animation(e, nullptr);
  if (v) v->on_element_removed(e, false);
}

// The steps that come after it.
void dispose_exit(element* e, view* v) {
  // Holds the layout data until this function returns, whatever the steps in between release.
  tool::handle<layout_data> keep(e->layout);
  e->detach_all_behaviors(v);
  for (const tool::handle<tool::resource>& a : e->attachments()) a->dispose();
  e->layout->reset_layout();
  e->layout->cached.reset();
  e->script().clear();
  if (v) v->on_element_disposed(e);
  // The style fields are set to the placeholder style, so they still refer to a style after
  // disposal.
  e->computed_style = style::placeholder();
  e->used_style = style::placeholder();
  note_content_changed();
  e->previous_style = style::placeholder();
  e->shown_style = style::placeholder();
  e->set_layer_root_link(nullptr);
  if (element::extra_fields* x = e->extras_if_made()) x->attachments.release();
}

}  // namespace

void element::begin_disposal(view* v, disposal_stack& stack) {
  if (is_disposed()) return;
  klass().release_content(*this, v);
  stack.push({element_handle(this), false});
}

// Disposes of the whole subtree without recursion over elements. Each one is on the stack twice,
// first to enter and then to exit, so a parent P with children A and B runs: enter P, enter A,
// exit A, enter B, exit B, exit P.
void element::dispose_node(view* v) {
  if (is_disposed()) return;
  disposal_stack stack;
  begin_disposal(v, stack);
  while (!stack.is_empty()) {
    auto [e, done] = stack.pop();
    if (done) {
      dispose_exit(e.ptr(), v);
      continue;
    }
    // An element reached twice (a block visits its layout children too) goes once.
    if (e->is_disposed()) continue;
    dispose_enter(e.ptr(), v);
    // The exit entry goes below the children pushed next, so it is popped only after all of them
    // are done.
    stack.push({e, true});
    node_list order;
    e->visit_child_nodes([&](node* n) {
      order.push(node_handle(n));
      return false;
    });
    // Elements are pushed last first so that the first child is popped first. Other nodes need no
    // stack entry and are disposed of at once.
    for (size_t i = order.length(); i-- > 0;) {
      node* n = order[i].ptr();
      if (n->is_element())
        static_cast<element*>(n)->begin_disposal(v, stack);
      else
        n->dispose_node(v);
    }
  }
}

// Keeps the children before position and moves the rest into a new element placed right after this
// one: 4 children split at 1 leave 1 here and 3 in the tail. Without force, a split that would
// leave either side empty returns null; with force, position is clamped and an empty side is
// allowed.
node_handle element::split_at(view* v, int position, bool force) {
  element* p = parent();
  if (!p) return nullptr;
  if (!force && !(position > 0 && position < child_count())) return nullptr;
  uint32_t new_tag = tag_id();
  if (has_flag(flag::synthetic_structure) || has_state(state::synthetic)) new_tag = tag::id_p;
  // Checked last so that it overrides the paragraph choice: a line of text in a plaintext or
  // terminal parent stays a text element.
  if (tag_id() == tag::id_text && (p->tag_id() == tag::id_plaintext || p->tag_id() == tag::id_terminal))
    new_tag = tag::id_text;
  element_handle tail(new element(new_tag));
  tail->attributes.assign(attributes);
  // The tail would otherwise share its id with this element.
  tail->attributes.remove(attribute::id_id);
  int at = std::clamp(position, 0, child_count());
  // The copy holds references to the moved nodes, so cutting the list below does not free them.
  node_list moved(children.to_slice().sub(size_t(at)));
  drop_layout(v);
  children.resize(size_t(at));
  internal_flags &= ~flag::children_numbered;
  for (const node_handle& n : moved) n->clear_parent();
  // No view is passed because the tail is not in the tree yet; the insertion into the parent
  // reports the change.
  tail->append_children(moved.to_slice(), nullptr);
  p->insert_child_at(get_index() + 1, node_handle(tail.ptr()), v);
  return node_handle(tail.ptr());
}

// Returns the index where the sibling's children begin: 3 children here and 2 there give 3, with
// the moved ones at 3 and 4. Both checks throw before anything has changed.
int element::merge_with_next_sibling(view* v) {
  node* next = get_next_sibling();
  if (!next || !next->is_element()) throw tool::exception("nn && nn->is_element()");
  auto* sibling = static_cast<element*>(next);
  if (sibling->tag_id() != tag_id()) throw tool::exception("ne->tag == tag");
  element_handle keep(sibling);
  int seam = child_count();
  // The children leave the sibling before it is removed with disposal, so that they move over
  // live rather than disposed.
  node_list moved = std::move(sibling->children);
  for (const node_handle& n : moved) n->clear_parent();
  sibling->remove_from_parent(true, v);
  append_children(moved.to_slice(), v);
  return seam;
}

namespace {

element_handle shallow_clone(const element& from, bool with_attributes) {
  element_handle copy(new element(from.tag_id()));
  if (with_attributes) copy->attributes.assign(from.attributes);
  // Only the state bits in the cloned mask carry over, and of the internal flags only
  // synthetic_structure.
  copy->state = from.state & state::cloned;
  copy->internal_flags = (from.internal_flags & flag::synthetic_structure) | flag::states_derived;
  return copy;
}

}  // namespace

// with_attributes affects the top element alone; descendants in a deep copy keep their attributes
// in either case.
element_handle element::clone_element(bool deep, bool with_attributes) const {
  element_handle root = shallow_clone(*this, with_attributes);
  if (!deep) {
    // A paragraph keeps a place for the caret.
    if (is_text_block()) root->append_child(node_handle(new text(tool::wchars())), nullptr);
    return root;
  }
  // Deep copies run from an explicit stack of (original, copy) pairs.
  tool::array<std::pair<const element*, element*>> stack;
  // The raw copy pointers stay valid because root holds the top copy and each later copy is held
  // by its parent's child list.
  stack.push({this, root.ptr()});
  while (!stack.is_empty()) {
    auto [from, to] = stack.pop();
    to->children.reserve(from->children.length());
    for (size_t i = 0; i < from->children.length(); ++i) {
      const node* c = from->children[i].ptr();
      node_handle copy;
      // Plain elements are copied here, so that the walk goes on without recursion; other
      // classes copy themselves.
      if (c->is_element() && typeid(*c) == typeid(element)) {
        auto* ce = static_cast<const element*>(c);
        element_handle e = shallow_clone(*ce, true);
        stack.push({ce, e.ptr()});
        copy = e.ptr();
      } else {
        copy = c->clone_node();
      }
      // Copies are linked directly, without the cycle check, fragment handling or view notices of
      // append_child; a fresh copy cannot be an ancestor of its target.
      copy->attach_to_parent(to, int(i));
      to->children.push(copy);
    }
    to->internal_flags &= ~flag::children_numbered;
  }
  return root;
}

void element::copy_children_from(view* v, const element& other) {
  drop_layout(v);
  for (const node_handle& c : children)
    if (c->is_element()) c->dispose_node(v);
  // The old children are taken out and detached before copying starts, so the clones are appended
  // to an empty list.
  node_list old = std::move(children);
  for (size_t i = old.length(); i-- > 0;) old[i]->detach_from_parent(this);
  for (const node_handle& c : other.children) append_child(c->clone_node(), nullptr);
}

namespace {

bool takes_caret_placeholder(const element& e) {
  // Only editable elements qualify, and those with synthetic structure are left out even then.
  if (!e.has_state(state::content_editable) || e.has_flag(flag::synthetic_structure)) return false;
  switch (e.tag_id()) {
    case tag::id_pre: case tag::id_div: case tag::id_dd: case tag::id_dt: case tag::id_li:
    case tag::id_body: case tag::id_td: case tag::id_th: return true;
    default: return tag_parse_flags(int32_t(e.tag_id())) == 1;
  }
}

// Adds the children, each element of display "contents" replaced by its own children.
void add_flattened(const element& e, node_list& out) {
  out.reserve(out.length() + e.children.length());
  // Most elements have no "contents" child: their children go in without a stack.
  size_t first = 0;
  for (; first < e.children.length(); ++first) {
    node* c = e.children[first].ptr();
    if (c->is_element() && static_cast<element*>(c)->current_style()->display == style::display_contents) break;
    out.push(node_handle(c));
  }
  if (first == e.children.length()) return;
  // Each entry is an element and the index of its next child, so the walk resumes after a nested
  // "contents" element. With A, C holding x and y, and B, the output is A x y B.
  tool::array<std::pair<const element*, size_t>> stack;
  stack.push({&e, first});
  while (!stack.is_empty()) {
    auto& [from, next] = stack.last();
    if (next >= from->children.length()) {
      stack.pop();
      continue;
    }
    // The index advances before any push, since a push may move the stack's storage and leave
    // these references dangling. They are taken afresh on each turn.
    node* c = from->children[next++].ptr();
    if (c->is_element()) {
      auto* ce = static_cast<element*>(c);
      if (ce->current_style()->display == style::display_contents) {
        stack.push({ce, 0});
        continue;
      }
    }
    out.push(node_handle(c));
  }
}

// Generated nodes are not in the owner's child list, so their links to it are set here each time
// they are collected.
void bind_generated(element* owner, node* g, node_list& out) {
  if (!g) return;
  g->set_parent_link(owner);
  g->set_parent(owner);
  out.push(node_handle(g));
}

}  // namespace

tool::slice<node_handle> element::collect_layout_children(view* v, node_list& out) {
  // This step changes the real child list, not just the output: an empty editable block gains an
  // empty text, and one that starts with a non-inline element gains a single space before it. It
  // must run before the children are gathered.
  if (takes_caret_placeholder(*this)) {
    node* first = get_first_child();
    if (!first)
      append_child(node_handle(new text(tool::wchars())), nullptr);
    else if (!first->is_comment() && !first->is_text() &&
             !(first->is_element() && static_cast<element*>(first)->is_inline_in_flow(v)))
      insert_child_at(0, node_handle(new text(tool::wchars(u" "))), nullptr);
  }
  // The list may already hold entries from the caller; only those added from here on are returned.
  size_t start = out.length();
  if (css_content* g = generated()) {
    bind_generated(this, g->before.ptr(), out);
    // Generated text stands for the element's own content.
    if (g->generated_text)
      bind_generated(this, g->generated_text.ptr(), out);
    else
      add_flattened(*this, out);
    bind_generated(this, g->after.ptr(), out);
  } else {
    add_flattened(*this, out);
  }
  return out.to_slice().sub(start);
}

}  // namespace html
