// The initialisation script: UTF-8 text that every new document context evaluates as the
// module "trovex:init" right after it is made; empty runs nothing. The embedding interface
// sets it (engine option 13) from any thread.
#pragma once

#include "tool/text/string.h"

namespace qjs {

// The start-up registration's steps: the text exists, empty, from start-up to exit.
void build_init_script();
void release_init_script();

// A copy of the text; empty outside the registration's life.
tool::string init_script();
// Replaces the text with a copy; null gives the empty text.
void set_init_script(const char* text);

}  // namespace qjs
