// The LZW decompressor of GIF image data: variable-width codes (least significant bit first)
// read across the data sub-blocks and a 4096-entry string table of prefix and suffix codes
// with the length of each entry's string, so that every code writes its string in place,
// last character first, without recursion and without a stack.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gool::gif {

class reader;

struct lzw_state {
  static constexpr int table_size = 4096;
  // The longest string: a full table's longest entry plus the repeated first character.
  static constexpr int longest_string = table_size + 1;

  int min_code_size = 0;
  int code_size = 0;
  int clear_code = 0;
  int end_code = 0;
  int next_code = 0;
  int code_limit = 0;
  int first_char = 0;      // the first character of the previous string
  int previous_code = -1;  // -1 right after a clear
  // Bits of the current sub-block not yet taken as codes.
  uint32_t bit_buffer = 0;
  int bit_count = 0;
  const uint8_t* block = nullptr;
  int block_left = 0;
  bool terminated = false;  // the terminator sub-block (or the end of the data) was reached
  // The part of the last string that did not fit the caller's output.
  int pending_at = 0;
  int pending_end = 0;
  uint16_t prefix[table_size];
  uint16_t suffix[table_size];
  uint16_t length[table_size];  // characters in each entry's string; 0 for no entry
  uint8_t pending[longest_string];
};

// Starts the image data whose minimum code size byte was m; false when the clear code
// 2^m does not fit the table.
bool lzw_begin(lzw_state& s, int m);
// The next count colour indices into out. False for a bad code, an index not below
// colour_count, the end code or the end of the data before count indices were decoded.
bool lzw_decode(lzw_state& s, reader& in, uint8_t* out, size_t count, unsigned colour_count);
// Moves the reader past the rest of the image data (its terminator).
void lzw_skip_rest(lzw_state& s, reader& in);

}  // namespace gool::gif
