// The script class "Tokenizer": the text of an element read token by token with the engine's
// markup and code scanners, each token's kind, text and place as a Range, and nested
// languages as a stack of tokenizers pushed and popped by the script.
#pragma once

#include "quickjs.h"

namespace qjs {

// Registers the class in the context (its id once per process) and defines the global
// constructor "Tokenizer" with its static "elementType".
void register_tokenizer(JSContext* ctx);

}  // namespace qjs
