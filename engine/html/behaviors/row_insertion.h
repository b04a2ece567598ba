// A table row inserted where the caret stands on a row itself (at its start, or after its
// last cell) rather than in a cell: typing and Enter there make a row instead of text.
#pragma once

#include "html/behaviors/action_stack.h"

namespace html::behavior {

// A row of empty copies of the row's cells that do not span across the new place, before the
// row or after it, as one undoable action "insert row"; the cells of other rows that span
// across it grow by one row. The caret goes into the first copy. False, with nothing changed,
// for a position that is not on a row of a table.
bool insert_row_at_boundary(view* v, editing_ctx& ctx, action_stack& stack, bookmark position);

}  // namespace html::behavior
