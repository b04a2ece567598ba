// The classes, objects and modules a new script context registers, as one ordered table of
// numbered rows; the standalone context registers a subset under the same numbers. Rows whose
// classes are not built yet are absent from the table.
#pragma once

#include "quickjs.h"

namespace qjs {

enum class context_kind { document, standalone };

// Runs the table's rows of that kind of context, in row order.
void register_context_classes(JSContext* ctx, context_kind kind);

}  // namespace qjs
