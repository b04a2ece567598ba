// Changing an element's states with their consequences: the change is marked, exclusive pairs
// stay exclusive, and when the element's matched selectors test one of the bits, the nearest
// layout box (or table row) around it is repainted and restyled. "current" is exclusive among
// the children of a layout parent and announced by a posted event; disabling moves the focus
// out; popups close with the states that own them; disabled and read-only changes reach the
// whole subtree (element_disabled_change.cpp).
#include "html/dom/ancestor_memo.h"
#include "html/dom/element.h"
#include "html/dom/element_state_consequences.h"
#include "html/dom/kept_matching.h"
#include "html/dom/state_flags.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"

namespace html {

namespace {

constexpr uint64_t state_expand_pair = state::expanded | state::collapsed;
constexpr uint64_t state_check_pair = state::checked | state::unchecked;

// The area the change repaints: the nearest layout box or table row from e up its layout
// parents, else the topmost; the parent of that when selectors of e's next sibling test e's
// states. A hover change reaches every element of a chain: it climbs to their box once.
element* state_repaint_root(view* v, element* e) {
  auto layout_parent_of = [](element* x) { return x->get_layout_parent(); };
  auto is_box = [](element* x) { return x->is_layout_box() || x->is_table_row(); };
  auto topmost = [](element* x) { return x; };
  element* root = v->state_repaint_searches ? v->state_repaint_searches->find(e, layout_parent_of, is_box, topmost)
                                            : e->find_scroll_scope_ancestor(true);
  if (e->has_flag(flag::sibling_tested) && root->parent()) root = root->parent();
  return root;
}

// Only e's subtree can take styles from e's states, and its parent's when selectors of e's next
// sibling test them: restyling no more keeps a state change from dropping the styles of a whole
// paragraph, which the next element up a deep inline chain would compute again.
element* state_restyle_root(element* e) {
  element* up = e->parent();
  return e->has_flag(flag::sibling_tested) && up ? up : e;
}

void restyle_for_states(element* e, view* v, uint64_t affected) {
  if (!v || !(affected & e->style_state_mask) || e->has_flag(flag::restyle_deferred)) return;
  v->refresh_element_area(state_repaint_root(v, e), gool::rect());
  v->request_update(state_restyle_root(e), 1);
}

// Each bit of a pair changing makes both count as changed.
uint64_t state_affected_bits(uint64_t bits) {
  if (bits & state_expand_pair) bits |= state_expand_pair;
  if (bits & state_check_pair) bits |= state_check_pair;
  return bits;
}

bool state_focus_within(view* v, element* e) {
  element* focused = v ? v->focus_element.ptr() : nullptr;
  return focused && focused->is_inside(e, true);
}

}  // namespace

void remove_state_bits_replacing(element& e, uint64_t bits) {
  bool replace = (bits & state_expand_pair) != state_expand_pair;
  uint64_t had = e.state;
  e.state &= ~bits;
  if (!replace) return;
  if ((bits & state::expanded) && (had & state::expanded)) e.state |= state::collapsed;
  if ((bits & state::collapsed) && (had & state::collapsed)) e.state |= state::expanded;
}

bool element::set_state(view* v, uint64_t bits) {
  // The attribute states are read first, so that the first style's reading of them does not
  // undo this change (a script may set states before it inserts the element).
  derive_attribute_states();
  bits &= state::public_bits;
  if (state & bits) return true;
  uint64_t affected = state_affected_bits(bits);
  if (bits & state_expand_pair) request_update(v, 5);
  // "current" is exclusive among the children of a layout parent.
  bool becomes_current = v && (bits & state::current) && get_owner_document();
  if (becomes_current)
    if (element* p = get_layout_parent()) v->clear_current_children(p);
  if ((bits & state::disabled) && state_focus_within(v, this)) v->move_focus_out_of(this, get_layout_parent());
  uint64_t before = state;
  note_matching_inputs_changed();
  if (bits & state::popup) note_ancestry_changed();
  set_state_flags(state, bits);
  internal_flags |= flag::states_changed;
  if (!get_owner_document()) {
    note_inherited_state_change(*this, before);
    return false;
  }
  if (v && (bits & state::disabled) && has_flag(flag::restyle_deferred) && (affected & style_state_mask)) {
    v->refresh_element_area(this, gool::rect());
    v->request_restyle(this);
  }
  restyle_for_states(this, v, affected);
  if (becomes_current) {
    event_behavior change(this, event_behavior::type_current_state_change);
    change.set_source(this);
    v->post_event(change, false);
  }
  note_inherited_state_change(*this, before);
  if (bits & state::disabled) run_disabled_change(*this, v, true);
  if (bits & state::readonly) run_readonly_change(*this, v, true);
  return true;
}

bool element::clear_state(view* v, uint64_t bits) {
  derive_attribute_states();
  bits &= state::public_bits;
  internal_flags |= flag::states_changed;
  uint64_t before = state;
  if (!get_owner_document()) {
    remove_state_bits_replacing(*this, bits);
    note_inherited_state_change(*this, before);
    return false;
  }
  // The root keeps "owns-focus" while its window is active.
  if (v && (bits & state::owns_focus) && v->get_root_element() == this && v->is_active_window())
    bits &= ~state::owns_focus;
  // A popup anchored here keeps "owns-popup" until its dismissal reports back.
  if (v && (bits & state::owns_popup) && v->close_popups_anchored_at(this)) bits &= ~state::owns_popup;
  if (!(state & bits)) return true;
  if (v && (state & bits & state::popup)) {
    v->close_popup(this, false);
    if (bits == state::popup) return true;
  }
  note_matching_inputs_changed();
  restyle_for_states(this, v, state_affected_bits(bits));
  remove_state_bits_replacing(*this, bits);
  note_inherited_state_change(*this, before);
  if (bits & state::disabled) run_disabled_change(*this, v, false);
  if (bits & state::readonly) run_readonly_change(*this, v, false);
  return true;
}

}  // namespace html
