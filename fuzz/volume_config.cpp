// Volume configuration text: any bytes parse to a volume or a failure message, never past the
// limits of names, sizes and segment counts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "db/volume_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  db::dbVolumeConfig config;
  if (db::parse_volume_config(std::string_view(reinterpret_cast<const char*>(data), size), config)) return 0;
  if (config.segments.empty() || config.segments.size() > db::db_max_segments) abort();
  for (const auto& s : config.segments)
    if (s.name.size() > db::db_max_segment_name) abort();
  if (config.striped && !config.block_size) abort();
  return 0;
}
