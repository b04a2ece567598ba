// Numbering of children and navigation among them.
#include <algorithm>

#include "html/style/css_content.h"
#include "html/dom/element.h"
#include "html/dom/kept_matching.h"
#include "html/dom/position_in.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

// Numbers an element's children on demand and moves between siblings by those numbers; the later
// methods climb to layout parents, popup owners and clipping or block containers instead. Each
// child carries a node index, and each element child also an index counted among elements only.
// The full numbering is skipped once its flag is set; from then on children_stale_from marks the
// first slot whose node index may be out of date. mark_children_stale lowers that mark, and
// lookups check the child's slot, number forward from the mark or renumber the whole tail.
void element::renumber_children() {
  if (has_flag(flag::children_numbered | flag::synthetic_structure)) return;
  number_children();
}

// For the children text, element, text, element the node indexes become 0 to 3 and the element
// indexes 0 and 1. INT32_MAX as the mark means that nothing is stale.
void element::number_children() {
  internal_flags |= flag::children_numbered;
  children_stale_from = INT32_MAX;
  int32_t next_element = 0;
  for (size_t i = 0; i < children.length(); ++i) {
    node* c = children[i].ptr();
    c->set_index(int32_t(i));
    if (c->is_element()) static_cast<element*>(c)->element_index_value = next_element++;
  }
}

void element::mark_children_stale(int from) {
  // The children's places among their siblings changed, which selectors read.
  note_matching_inputs_changed();
  // The lowest start wins, so that an earlier stale part stays covered: a mark at 5 and a change
  // at 2 give 2, and a later change at 7 leaves it at 2.
  children_stale_from = std::min(children_stale_from, std::max(from, 0));
}

void element::renumber_stale_children() {
  // Does nothing while the mark is INT32_MAX. Only node indexes are written here; element indexes
  // come from number_children.
  for (size_t i = size_t(children_stale_from); i < children.length(); ++i) children[i]->set_index(int32_t(i));
  children_stale_from = INT32_MAX;
}

bool element::holds_at_its_index(const node* child) const {
  // Below the stale mark the slot still decides: a walk that numbers up to a child leaves the
  // mark past stale indices smaller than it.
  int32_t i = child->index_as_numbered();
  return i >= 0 && i < children_stale_from && i < child_count() && children[size_t(i)].ptr() == child;
}

// With ten children and the mark at 3, asking for the child in slot 6 numbers slots 3 to 6 and
// leaves the mark at 7, so the child after it costs one step.
int element::child_position(const node* child) {
  int32_t hint = child->index_as_numbered();
  int32_t n = child_count();
  // The index is only a hint: a child in slot 7 may still carry 4 after such a walk, so the slot
  // must hold the child itself.
  if (hint >= 0 && hint < std::min(children_stale_from, n) && children[size_t(hint)].ptr() == child) return hint;
  // A child past the current numbering sits past its start: the walk numbers every child it
  // passes, so that edits in document order walk each child once.
  for (int32_t i = std::min(children_stale_from, n); i < n; ++i) {
    node* c = children[size_t(i)].ptr();
    c->set_index(i);
    // Moved before the comparison, so that the early return leaves the mark just past the child.
    children_stale_from = i + 1 < n ? i + 1 : INT32_MAX;
    if (c == child) return i;
  }
  // The walk covers only slots from the mark on; a child not met there is left to a search with
  // its former index as the hint.
  return position_in(children, child, hint);
}

int element::element_index() {
  element* p = parent();
  if (!p) return 0;
  p->renumber_children();
  return element_index_value;
}

// Element indexes run from 0 without gaps, so the last one plus one is the count.
int element::element_child_count() {
  element* last = get_last_element_child();
  return last ? last->element_index_value + 1 : 0;
}

element* element::nth_element_child(int n) {
  if (n < 0) return nullptr;
  renumber_children();
  // An element's element index is never larger than its node index.
  for (size_t i = size_t(n); i < children.length(); ++i) {
    // For text, A, B and n = 1 the scan starts at A, whose element index is 0, and stops at B.
    node* c = children[i].ptr();
    if (c->is_element() && static_cast<element*>(c)->element_index_value == n) return static_cast<element*>(c);
  }
  return nullptr;
}

element* element::get_first_element_child() {
  renumber_children();
  for (const node_handle& c : children)
    if (c->is_element()) return static_cast<element*>(c.ptr());
  return nullptr;
}

element* element::get_last_element_child() {
  renumber_children();
  for (size_t i = children.length(); i-- > 0;)
    if (children[i]->is_element()) return static_cast<element*>(children[i].ptr());
  return nullptr;
}

element* element::get_next_element_sibling() const {
  element* p = parent();
  return p ? p->next_element_child_after(this) : nullptr;
}

element* element::get_previous_element_sibling() const {
  element* p = parent();
  return p ? p->previous_element_child_before(this) : nullptr;
}

// The child's index, numbering the stale part first; child is one of the children.
int32_t element::numbered_child_index(const node* child) {
  renumber_children();
  // The tail is renumbered only when the child's own slot fails the check.
  if (!holds_at_its_index(child)) renumber_stale_children();
  return child->index_as_numbered();
}

element* element::next_element_child_after(const node* child) {
  // The clamp keeps a negative position from wrapping to a huge size_t.
  for (size_t i = size_t(std::max(numbered_child_index(child) + 1, 0)); i < children.length(); ++i)
    if (children[i]->is_element()) return static_cast<element*>(children[i].ptr());
  return nullptr;
}

element* element::previous_element_child_before(const node* child) {
  int from = std::min(numbered_child_index(child), child_count());
  for (int i = from - 1; i >= 0; --i)
    if (children[size_t(i)]->is_element()) return static_cast<element*>(children[size_t(i)].ptr());
  return nullptr;
}

namespace {

// Blank text is skipped, but an element counts even when it is blank.
bool is_significant(const node* n) { return !n->is_comment() && !(n->is_text() && n->is_blank()); }

}  // namespace

node* element::get_first_significant_child() const {
  for (const node_handle& c : children)
    if (is_significant(c.ptr())) return c.ptr();
  return nullptr;
}

node* element::get_last_significant_child() const {
  for (size_t i = children.length(); i-- > 0;)
    if (is_significant(children[i].ptr())) return children[i].ptr();
  return nullptr;
}

node* element::get_first_rendered_child() const {
  element_list list;
  collect_children_with_generated(list);
  return list.is_empty() ? nullptr : list[0].ptr();
}

node* element::get_last_rendered_child() const {
  element_list list;
  collect_children_with_generated(list);
  return list.is_empty() ? nullptr : list.last().ptr();
}

// Siblings come from the layout parent's list, which can differ from the order in the DOM parent.
element* element::get_next_rendered_sibling(view*) const {
  element* lp = get_layout_parent();
  return lp ? lp->layout->next_layout_child(this) : nullptr;
}

element* element::get_previous_rendered_sibling(view*) const {
  element* lp = get_layout_parent();
  return lp ? lp->layout->previous_layout_child(this) : nullptr;
}

bool element::is_inside(const node* ancestor, bool include_self) const {
  // Tested before the connection, so a disconnected element is still inside itself.
  if (include_self && ancestor == this) return true;
  if (!is_connected()) return false;
  for (const element* p = parent(); p; p = p->parent()) {
    if (p == ancestor) return true;
    if (!p->is_connected()) return false;
  }
  return false;
}

// A popup continues at the owner the view reports; without one the climb goes on to the DOM
// parent.
element* element::owner_or_parent(view* v) const {
  if (!is_connected()) return nullptr;
  if (has_state(state::popup) && get_layout_parent() && v)
    if (element* owner = v->get_popup_root_for(const_cast<element*>(this))) return owner;
  return parent();
}

// Unlike owner_or_parent, this falls back to the layout parent.
element* element::logical_parent(view* v) const {
  if (!parent()) return nullptr;
  element* lp = get_layout_parent();
  if (has_state(state::popup) && lp && v)
    if (element* owner = v->get_popup_root_for(const_cast<element*>(this))) return owner;
  return lp;
}

bool element::is_inside_owner_chain(view* v, const element* other, bool start_at_self) const {
  // Only the first step may use the layout parent; later ones go through owner_or_parent, which
  // ends the chain at a disconnected element.
  for (const element* e = start_at_self ? this : get_layout_parent(); e; e = e->owner_or_parent(v))
    if (e == other) return true;
  return false;
}

bool element::is_clip_box() const {
  const layout_data* d = layout.ptr();
  // A box 200 wide and 0 high does not qualify, while a popup does at any size.
  return (is_layout_box() && d->has_settled_size() && d->content_width > 0 && d->content_height > 0) ||
         has_state(state::popup);
}

// Never null: when nothing on the way up is a clip box, the topmost ancestor is returned.
element* element::find_clip_ancestor() {
  element* e = this;
  while (!e->is_clip_box()) {
    element* up = e->parent();
    if (!up) return e;
    e = up;
  }
  return e;
}

bool element::is_block_container(view* v) {
  // Takes precedence over the tests below, so even an atomic inline that clips its overflow is
  // refused.
  if (is_atomic_inline(v)) return false;
  const style* s = get_style(v);
  return is_table_cell() || has_state(state::popup) || get_float_side(v) != 0 || is_document() || is_body() ||
         s->max_overflow() > 0;
}

element* element::find_block_container(view* v) {
  for (element* e = this; e; e = e->parent())
    if (e->is_block_container(v)) return e;
  return nullptr;
}

element* element::get_table_cell_ancestor() {
  for (element* e = this; e; e = e->parent())
    if (e->is_table_cell()) return e;
  return nullptr;
}

}  // namespace html
