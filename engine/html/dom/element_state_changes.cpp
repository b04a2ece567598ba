// Changing an element's states with their consequences: the change is marked, and when the
// element's matched selectors test one of the bits, the nearest layout box (or table row)
// around it is repainted and restyled. The consequences particular to single states
// (exclusive pairs, focus, disabled, read-only, popups) are their own code's; "current" is
// exclusive among the children of a layout parent and announced by a posted event.
#include "html/dom/element.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"

namespace html {

namespace {

// The element whose styles depend on the change: the nearest layout box or table row from e
// up its layout parents, else the topmost; the parent of that when selectors of e's next
// sibling test e's states.
element* state_restyle_root(element* e) {
  element* root = e;
  for (element* x = e; x; x = x->get_layout_parent()) {
    root = x;
    if (x->is_layout_box() || x->is_table_row()) break;
  }
  if (e->has_flag(flag::sibling_tested) && root->parent()) root = root->parent();
  return root;
}

void restyle_for_states(element* e, view* v, uint64_t changed) {
  if (!v || !(changed & e->style_state_mask)) return;
  element* root = state_restyle_root(e);
  v->refresh_element(root, gool::rect());
  v->request_update(root, 1);
}

}  // namespace

bool element::set_state(view* v, uint64_t bits) {
  bits &= state::public_bits;
  if (state & bits) return true;
  // "current" is exclusive among the children of a layout parent.
  bool becomes_current = v && (bits & state::current) && get_owner_document();
  if (becomes_current)
    if (element* p = get_layout_parent()) v->clear_current_children(p);
  state |= bits;
  internal_flags |= flag::states_changed;
  if (!get_owner_document()) return false;
  restyle_for_states(this, v, bits);
  if (becomes_current) {
    event_behavior change(this, event_behavior::type_current_state_change);
    change.set_source(this);
    v->post_event(change, false);
  }
  return true;
}

bool element::clear_state(view* v, uint64_t bits) {
  bits &= state::public_bits;
  internal_flags |= flag::states_changed;
  uint64_t changed = state & bits;
  state &= ~bits;
  if (!get_owner_document()) return false;
  if (changed) restyle_for_states(this, v, changed);
  return true;
}

}  // namespace html
