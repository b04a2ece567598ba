// The text of a volume configuration file: records of a segment name and an optional size in
// pages. Names are read to at most 1023 bytes and sizes as 64-bit decimals; anything that does
// not fit makes the configuration fail rather than being cut or wrapped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace db {

struct dbVolumeSegment {
  std::string name;
  uint32_t size = 0;    // bytes of the volume it holds; 0 when unsized
  uint32_t offset = 0;  // where its part begins in its file
};

struct dbVolumeConfig {
  std::vector<dbVolumeSegment> segments;
  bool striped = false;
  uint32_t block_size = 1048576;
};

constexpr size_t db_max_segments = 64;
constexpr size_t db_max_segment_name = 1023;

// Null on success, else the message of the failure.
const char* parse_volume_config(std::string_view text, dbVolumeConfig& config);

}  // namespace db
