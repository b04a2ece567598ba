// Atoms come from whichever function the script runtime installed; until one is, every name
// gets atom 0.
#include "api/atom_intern.h"

#include <atomic>

namespace engine_api {
namespace {

std::atomic<atom_intern_function> table{nullptr};
thread_local uint32_t generation = 0;

}  // namespace

void set_atom_intern(atom_intern_function f) {
  table = f;
  ++generation;
}

uint64_t atom_intern(const char* name) {
  atom_intern_function f = table.load();
  return name && f ? f(name) : 0;
}

uint32_t atom_table_generation() { return generation; }

}  // namespace engine_api
