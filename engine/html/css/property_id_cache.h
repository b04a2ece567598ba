// The property ids of the names one parse meets, remembered by name. The registry's look-up
// takes its lock and walks its name tree each time, while a sheet names a few dozen
// properties thousands of times. Ids never change once given, so a remembered one stays right.
#pragma once

#include <cstdint>
#include <cstring>

namespace html {

class property_id_cache {
public:
  // The registry's id of the zero-terminated name.
  int32_t id_of(const char* name);

private:
  struct entry {
    char name[28];
    int32_t id;
  };
  // Direct-mapped by a hash of the name: a collision only costs a look-up.
  entry entries_[64] = {};
};

}  // namespace html
