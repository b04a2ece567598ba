// What the editors share as drop targets: the drop operations of a drag, and the drop caret,
// which the selection's painting shows as its alternative caret.
#pragma once

#include <cstdint>

#include "html/layout/selection_ctx.h"

namespace html::behavior {

constexpr int32_t copy_effect = 1, move_effect = 2;

// The drop caret moved to the position (invalid: none); false when it stands there already.
inline bool move_drop_caret(selection_ctx& selection, const bookmark& next) {
  bookmark& shown = selection.alt_caret;
  if (next.is_valid() == shown.is_valid() && (!next.is_valid() || next.same_as(shown))) return false;
  shown = next;
  return true;
}

}  // namespace html::behavior
