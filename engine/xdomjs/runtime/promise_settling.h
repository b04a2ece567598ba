// The end of a native operation that a promise waits for: its resolve or reject function
// called in the document's context, on the view's thread.
#pragma once

#include "quickjs.h"
#include "xdomjs/runtime/hvalue.h"

namespace qjs {

class context;

// Calls the function with the value (taken over); an exception marker as the value, or an
// exception the function throws, is reported through the context. Script jobs are then pumped.
void settle_in_context(context& c, JSValue value, const hvalue& settle);

}  // namespace qjs
