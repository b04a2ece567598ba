// The atom service of the engine's C interface. Its implementation belongs to the embedding
// interface, over the calling thread's script runtime.
#pragma once

#include <cstdint>

namespace engine_api {

// The atom of a zero-terminated UTF-8 name in the atom table of the calling thread's script
// runtime (created on first use), the same atom for the same name every time; 0 for a null
// name.
uint64_t atom_intern(const char* name);

}  // namespace engine_api
