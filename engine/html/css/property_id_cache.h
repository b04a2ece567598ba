// The property ids of the names one parse meets, remembered by name. The registry's look-up
// takes its lock and walks its name tree each time, while a sheet names a few hundred
// properties thousands of times. Ids never change once given, so a remembered one stays right.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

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
  static constexpr size_t near_size = 64, far_size = 512;
  // After this many registry look-ups the parse is reading a sheet, not one style attribute,
  // and the far table is made.
  static constexpr uint32_t far_after = 32;
  // Both direct-mapped by a hash of the name, a collision only costing a look-up: the near
  // table inside the parser, the far one behind it for the names of a large sheet.
  entry near_[near_size] = {};
  std::unique_ptr<entry[]> far_;
  uint32_t lookups_ = 0;
};

}  // namespace html
