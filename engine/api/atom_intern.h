// The atom service of the engine's C interface: atoms name the members of native objects that
// scripts see. The atom table is the calling thread's script runtime's; the runtime installs the
// function that reaches it.
#pragma once

#include <cstdint>

namespace engine_api {

// Answers the atom of a zero-terminated UTF-8 name in the calling thread's atom table.
using atom_intern_function = uint64_t (*)(const char* name);

// Installs the table's function (the script runtime does, at start); null removes it.
void set_atom_intern(atom_intern_function f);

// The atom of a zero-terminated UTF-8 name in the atom table of the calling thread's script
// runtime, the same atom for the same name every time; 0 for a null name, and 0 while no
// runtime has installed its table.
uint64_t atom_intern(const char* name);

// Counts the tables installed by the calling thread: atoms interned under an earlier count may
// name other members in the table installed since (a runtime made anew numbers its atoms
// afresh).
uint32_t atom_table_generation();

}  // namespace engine_api
