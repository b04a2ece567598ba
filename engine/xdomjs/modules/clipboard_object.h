// The global "Clipboard": the system clipboard read whole or as text, written from a script
// object or a text, and asked whether a kind of data is on it.
#pragma once

#include "quickjs.h"

namespace qjs {

void register_clipboard(JSContext* ctx);

}  // namespace qjs
