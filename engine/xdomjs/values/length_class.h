// The script class "Length": one html::length, so a Length keeps every unit the style system
// knows and crosses into the engine unchanged.
#pragma once

#include "quickjs.h"

namespace qjs {

void register_length_class(JSContext* ctx);

}  // namespace qjs
