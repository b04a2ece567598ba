// Atoms come from whichever function the script runtime installed; until one is, every name
// gets atom 0.
#include "api/atom_intern.h"

#include <atomic>

namespace engine_api {
namespace {

std::atomic<atom_intern_function> table{nullptr};

}  // namespace

void set_atom_intern(atom_intern_function f) { table = f; }

uint64_t atom_intern(const char* name) {
  atom_intern_function f = table.load();
  return name && f ? f(name) : 0;
}

}  // namespace engine_api
