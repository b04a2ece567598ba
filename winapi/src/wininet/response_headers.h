// The headers of a response as they arrive: the raw block of the final response (its line
// ends made CRLF, as HttpQueryInfoA's raw headers are) and where each field's name and value
// lie in it. A status line starts a new block, so interim 1xx responses give way to the final
// one; lines after the final block (trailers) are left out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace winapi::wininet {

class response_headers {
public:
  static constexpr size_t max_size = 256 * 1024;

  // Takes bytes as they come, in pieces cut anywhere; lines end at LF. False once the block
  // has grown past max_size (what came after is dropped).
  bool add(std::string_view bytes);
  void clear();

  // The final block's empty line has arrived.
  bool is_complete() const { return complete_; }
  // The status code of the last status line; 0 before one.
  int status() const { return status_; }
  std::string_view raw() const { return raw_; }
  // The index-th value (from 0) of the field named name, case-insensitively, trimmed.
  bool find(std::string_view name, size_t index, std::string_view& value) const;

private:
  struct field {
    uint32_t name_at, name_length, value_at, value_length;
  };
  void add_line(std::string_view line);
  void start_block(std::string_view status_line);

  std::string partial_;  // a line not ended yet
  std::string raw_;
  std::vector<field> fields_;
  int status_ = 0;
  bool complete_ = false;
  bool too_large_ = false;
};

}  // namespace winapi::wininet
