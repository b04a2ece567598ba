// What the JSX compiler asks of the runtime: the text of a named character reference in JSX
// text, and where the errors of compile-time translation hooks are reported.
#pragma once

#include "quickjs.h"

namespace qjs {

// Installs both hooks in a new engine.
void install_jsx_hooks(JSRuntime* rt);

}  // namespace qjs
