// The runner's script namespace "velko": the argument list ("argv") and the packager
// ("assembleExe"), published as the class definition of the runner window's script object.
#pragma once

#include "runner/api.h"

namespace trovex::velko_namespace {

// The class definition; its member atoms are interned anew on every call, for the calling
// thread's script runtime.
const trovex_passport* class_definition();

}  // namespace trovex::velko_namespace
