// The script class "Console" and the process's one native console object behind every
// context's global "console": log, info, warn and error lines, print and out texts, assert and
// the reportException hook through which uncaught errors become text.
#pragma once

#include "quickjs.h"
#include "tool/resource.h"

namespace qjs {

// The native console: no state of its own, one per process, never freed before exit.
class xconsole : public tool::resource {
public:
  static xconsole& instance();
};

// Registers the class in the context (its id once per process) and makes its prototype the
// context's prototype for the class.
void register_console(JSContext* ctx);
// A Console object whose native part is the process's console.
JSValue new_console_object(JSContext* ctx);

}  // namespace qjs
