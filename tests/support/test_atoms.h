// An atom table for tests, standing where the script runtime's table will be: one number per
// name, installed before the tests run.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "api/atom_intern.h"

namespace test_support {

inline uint64_t test_atom(const char* name) {
  static std::map<std::string, uint64_t> atoms;
  return atoms.emplace(name, atoms.size() + 1).first->second;
}

// Installs the table when the test program starts.
inline const bool atoms_installed = (engine_api::set_atom_intern(test_atom), true);

}  // namespace test_support
