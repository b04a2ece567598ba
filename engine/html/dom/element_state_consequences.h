// The consequences of state changes that reach beyond the element: the subtree's inherited
// disabled and read-only readings, and the notifications of disabled and read-only changes.
#pragma once

#include <cstdint>

namespace html {

class element;
class view;

// Removes the bits; unless both of the expanded pair are removed, removing one that was set
// sets the other.
void remove_state_bits_replacing(element& e, uint64_t bits);
// When disabled or read-only differs from before, the descendants' cached parent readings are
// dropped, so that the next reading climbs again (walked without recursion).
void note_inherited_state_change(element& e, uint64_t state_before);
// Disabled: the element's area repaints; a posted task drops the cached style resources of the
// element and every descendant and sends each "disabledstatechange" (reason 1 disabled, 0
// enabled) to its default handling, in document order; a popup shown for it follows.
void run_disabled_change(element& e, view* v, bool disabled);
// Read-only: the same at once, with "readonlystatechange".
void run_readonly_change(element& e, view* v, bool readonly);

}  // namespace html
