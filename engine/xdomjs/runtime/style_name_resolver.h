// The names that style sheets give in "prototype" and "aspect" come from outside the
// application's scripts (a sheet may come from the network), so they are looked up as paths
// (a global variable, then properties) and never evaluated as script.
#pragma once

#include "quickjs.h"
#include "tool/text/string.h"
#include "xdomjs/runtime/hvalue.h"

namespace qjs {

// The value a style-declared name gives: its first identifier read as code naming it would read
// it (a global let, const or class declaration, else a property of the global object), each
// further one as a property of the value before (getters run). The empty holder when the name
// is not a path, a link on the way is not an object, a read throws (its error is dropped: an
// unresolved name is not an error) or the value is undefined.
hvalue resolve_style_name(JSContext* ctx, tool::chars name);

}  // namespace qjs
