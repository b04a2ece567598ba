// Clearing up after content moved out: an element left without content goes, and each
// ancestor that its going leaves without content, up to the editing root.
#pragma once

#include "html/behaviors/editing_actions.h"

namespace html::behavior {

void remove_empty_ancestors(view* v, editing_ctx& ctx, action* a, element* e);

}  // namespace html::behavior
