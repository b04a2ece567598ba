// The table of the functions the virtual modules export.
#pragma once

#include <cstddef>

namespace winapi {

struct export_entry {
  const char* module;    // library file name, lower case
  const char* name;      // exported name
  void* address;
  unsigned ordinal = 0;  // a fixed ordinal; 0: its position among the module's entries
};

// Entries in table order; a function's ordinal is its fixed one when it has one, else its
// 1-based position among the entries of its module.
const export_entry* export_table(size_t& count);

}  // namespace winapi
