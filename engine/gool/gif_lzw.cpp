// GIF LZW decoding. A code below the clear code is a colour index; the clear code resets the
// table; the end code ends the data; any other code names a table entry whose string is found
// by walking its prefix chain back to a root, pushing suffixes on the output stack. A code
// not yet in the table repeats the previous string plus its first character. Each new entry
// is the previous string plus the first character of the current one, and the code width
// grows by a bit whenever the table fills the current width, up to 12 bits.
#include "gool/gif_lzw.h"

#include <algorithm>

#include "gool/gif_reader.h"

namespace gool::gif {
namespace {

void reset_table(lzw_state& s) {
  std::fill(std::begin(s.prefix), std::end(s.prefix), uint16_t(0));
  std::fill(std::begin(s.suffix), std::end(s.suffix), uint16_t(0));
  for (int i = 0; i < s.clear_code; ++i) s.suffix[i] = uint16_t(i);
  s.code_size = s.min_code_size + 1;
  s.code_limit = 2 * s.clear_code;
  s.next_code = s.clear_code + 2;
  s.previous_code = -1;
  s.stack_size = 0;
}

// The next code, or -1 when the sub-blocks end first.
int read_code(lzw_state& s, reader& in) {
  while (s.bit_count < s.code_size) {
    if (s.block_left == 0) {
      tool::bytes block;
      if (s.terminated || in.sub_block(block) <= 0) {
        s.terminated = true;
        return -1;
      }
      s.block = block.start;
      s.block_left = int(block.length);
    }
    s.bit_buffer |= uint32_t(*s.block++) << s.bit_count;
    s.bit_count += 8;
    --s.block_left;
  }
  int code = int(s.bit_buffer & ((1u << s.code_size) - 1));
  s.bit_buffer >>= s.code_size;
  s.bit_count -= s.code_size;
  return code;
}

void add_entry(lzw_state& s) {
  if (s.next_code >= lzw_state::table_size) return;
  s.prefix[s.next_code] = uint16_t(s.previous_code);
  s.suffix[s.next_code] = uint16_t(s.first_char);
  if (++s.next_code >= s.code_limit && s.code_limit < lzw_state::table_size) {
    ++s.code_size;
    s.code_limit *= 2;
  }
}

// Reads codes up to one that has a string and pushes that string, last character first.
// False at the end code, the end of the data or a damaged table.
bool push_next_string(lzw_state& s, reader& in) {
  int code = read_code(s, in);
  while (code == s.clear_code) {
    reset_table(s);
    code = read_code(s, in);
  }
  if (code < 0 || code == s.end_code) return false;
  if (s.previous_code < 0) {
    s.previous_code = s.first_char = code;
    s.stack[s.stack_size++] = uint16_t(code);
    return true;
  }
  int incoming = code;
  if (code >= s.next_code) {
    s.stack[s.stack_size++] = uint16_t(s.first_char);
    code = s.previous_code;
  }
  while (code >= s.clear_code) {
    if (s.stack_size >= lzw_state::stack_limit || s.prefix[code] == code) return false;
    s.stack[s.stack_size++] = s.suffix[code];
    code = s.prefix[code];
  }
  s.first_char = code;
  s.stack[s.stack_size++] = uint16_t(code);
  add_entry(s);
  s.previous_code = incoming;
  return true;
}

}  // namespace

bool lzw_begin(lzw_state& s, int m) {
  if (m < 0 || m > 11) return false;
  s.min_code_size = m;
  s.clear_code = 1 << m;
  s.end_code = s.clear_code + 1;
  s.bit_buffer = 0;
  s.bit_count = 0;
  s.block = nullptr;
  s.block_left = 0;
  s.terminated = false;
  reset_table(s);
  return true;
}

bool lzw_decode(lzw_state& s, reader& in, uint8_t* out, size_t count, unsigned colour_count) {
  size_t done = 0;
  for (;;) {
    while (s.stack_size > 0 && done < count) {
      uint16_t index = s.stack[--s.stack_size];
      if (index >= colour_count) return false;
      out[done++] = uint8_t(index);
    }
    if (done == count) return true;
    if (!push_next_string(s, in)) return false;
  }
}

void lzw_skip_rest(lzw_state& s, reader& in) {
  // The current sub-block was taken whole when it was reached.
  if (!s.terminated) in.skip_sub_blocks();
  s.terminated = true;
  s.block_left = 0;
}

}  // namespace gool::gif
