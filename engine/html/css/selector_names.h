// The names the selector parser reads after ":": element-state names with their bits, and the
// other pseudo-classes, looked up in tables built once from the state-name rows and the
// start-up name constants.
#pragma once

#include <cstdint>

#include "html/dom/state_names.h"
#include "tool/text/slice.h"

namespace html {

// A state pseudo-class: "read-only" (not "readonly") names bit 0x100, and "link" is no state
// here (it tests the href attribute).
bool selector_state_bit(tool::chars name, uint64_t& bit);
// Any other pseudo-class or pseudo-element name.
bool find_pseudo_class(tool::chars name, pseudo_class& which);

}  // namespace html
