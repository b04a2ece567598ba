// The state changes that the host interface and scripts ask for: focus goes through the view,
// and "current" and "checked" are first offered to the controls of the element and of its
// layout ancestors, which may take the change over (a list keeping one current item, a group
// of radio buttons keeping one checked).
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/dom/element_state_consequences.h"
#include "html/dom/state_flags.h"
#include "html/view/view.h"

namespace html {

namespace {

// Offers the change to the controls of e and then of each layout ancestor; true when one took
// it over.
bool state_taken_by_controls(element* origin, view* v, uint64_t& bits, bool setting) {
  if (!(bits & (state::current | state::checked))) return false;
  for (element* e = origin; e; e = e->get_layout_parent()) {
    bool taken = visit_behaviors(e->behaviors, [&](ctl* c) {
      return setting ? c->set_state(v, e, origin, bits) : c->clear_state(v, e, origin, bits);
    });
    if (taken) return true;
  }
  return false;
}

}  // namespace

bool element::apply_state_bits(uint64_t bits, view* v, const tool::value&) {
  if (!bits) return false;
  if (v && (bits & state::focus)) {
    v->set_focus_guarded(this, 0, false);
    bits &= ~uint64_t(state::focus);
    if (!bits) return true;
  }
  internal_flags |= flag::states_changed;
  if (!v) {
    uint64_t before = state;
    set_state_flags(state, bits);
    note_inherited_state_change(*this, before);
    return true;
  }
  if (state_taken_by_controls(this, v, bits, true)) return true;
  return set_state(v, bits);
}

bool element::remove_state_bits(uint64_t bits, view* v) {
  if (!bits) return false;
  internal_flags |= flag::states_changed;
  if (!v) {
    uint64_t before = state;
    remove_state_bits_replacing(*this, bits & state::public_bits);
    note_inherited_state_change(*this, before);
    return true;
  }
  if (state_taken_by_controls(this, v, bits, false)) return true;
  return clear_state(v, bits);
}

}  // namespace html
