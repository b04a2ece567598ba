// The "@sys" module: declared in every script context, made when a script first imports it.
// Its exports come in groups, each behind a bit of engine option 8 (the script features) as
// the context's feature check answers it, so that a remote document gets only "Error".
#pragma once

#include "quickjs.h"

namespace qjs::uv {

// Declares "@sys" with the names of the groups its context may use; null when the module
// cannot be made. Its instantiation (init_sys_module) makes those groups' exports.
JSModuleDef* register_sys_module(JSContext* ctx);

}  // namespace qjs::uv
