// The table of the functions the virtual modules export.
#pragma once

#include <cstddef>

namespace winapi {

struct export_entry {
  const char* module;    // library file name, lower case
  const char* name;      // exported name
  void* address;
};

// Entries in table order; a function's ordinal is its 1-based position among the entries of
// its module.
const export_entry* export_table(size_t& count);

}  // namespace winapi
