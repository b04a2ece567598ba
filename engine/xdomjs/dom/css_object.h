// The global "CSS": whether the engine supports a declaration or condition, the computed style
// of an element, and style sets built from CSS text written as a tagged template.
#pragma once

#include "quickjs.h"

namespace qjs {

void register_css(JSContext* ctx);

}  // namespace qjs
