// GIF LZW decoding. A code below the clear code is a colour index; the clear code resets the
// table; the end code ends the data; any other code names a table entry whose string is
// written by walking its prefix chain back to a root, last character first, at the place its
// length gives. A code not yet in the table repeats the previous string plus its first
// character. Each new entry is the previous string plus the first character of the current
// one, and the code width grows by a bit whenever the table fills the current width, up to
// 12 bits. Lengths bound every walk, so a damaged table (a chain that loops or ends early)
// fails instead of running on.
#include "gool/gif_lzw.h"

#include <algorithm>

#include "gool/gif_reader.h"

namespace gool::gif {
namespace {

void reset_table(lzw_state& s) {
  std::fill(std::begin(s.prefix), std::end(s.prefix), uint16_t(0));
  std::fill(std::begin(s.suffix), std::end(s.suffix), uint16_t(0));
  std::fill(std::begin(s.length), std::end(s.length), uint16_t(0));
  for (int i = 0; i < s.clear_code; ++i) {
    s.suffix[i] = uint16_t(i);
    s.length[i] = 1;
  }
  s.code_size = s.min_code_size + 1;
  s.code_limit = 2 * s.clear_code;
  s.next_code = s.clear_code + 2;
  s.previous_code = -1;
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

// A new entry: the previous string followed by the first character of the current one.
void add_entry(lzw_state& s) {
  if (s.next_code >= lzw_state::table_size) return;
  s.prefix[s.next_code] = uint16_t(s.previous_code);
  s.suffix[s.next_code] = uint16_t(s.first_char);
  s.length[s.next_code] = uint16_t(s.length[s.previous_code] + 1);
  if (++s.next_code >= s.code_limit && s.code_limit < lzw_state::table_size) {
    ++s.code_size;
    s.code_limit *= 2;
  }
}

// Writes the n characters of code's string into dst by walking its prefix chain from the
// last character back to the root. False when the chain does not end in a root after
// exactly n characters (a damaged table) or holds a value that is not a colour index.
bool write_string(const lzw_state& s, int code, uint8_t* dst, int n, unsigned colour_count) {
  if (n <= 0) return false;
  for (int i = n - 1; i > 0; --i) {
    if (code < s.clear_code || s.suffix[code] >= colour_count) return false;
    dst[i] = uint8_t(s.suffix[code]);
    code = s.prefix[code];
  }
  if (unsigned(code) >= colour_count) return false;
  dst[0] = uint8_t(code);
  return true;
}

size_t take_pending(lzw_state& s, uint8_t* out, size_t count) {
  size_t n = std::min(count, size_t(s.pending_end - s.pending_at));
  std::copy_n(s.pending + s.pending_at, n, out);
  s.pending_at += int(n);
  return n;
}

// Decodes the next code's string into dst, which has room for the longest string; its length
// in n. False at the end code, the end of the data, or a bad string.
bool decode_string(lzw_state& s, reader& in, uint8_t* dst, int& n, unsigned colour_count) {
  int code = read_code(s, in);
  while (code == s.clear_code) {
    reset_table(s);
    code = read_code(s, in);
  }
  if (code < 0 || code == s.end_code) return false;
  const int incoming = code;
  if (s.previous_code < 0) {
    // The first code after a clear stands for itself.
    n = 1;
    if (!write_string(s, code, dst, 1, colour_count)) return false;
  } else if (code >= s.next_code) {
    // Not yet in the table: the previous string and its own first character.
    code = s.previous_code;
    n = s.length[code] + 1;
    if (!write_string(s, code, dst, n - 1, colour_count) || unsigned(s.first_char) >= colour_count) return false;
    dst[n - 1] = uint8_t(s.first_char);
  } else {
    n = s.length[code];
    if (!write_string(s, code, dst, n, colour_count)) return false;
  }
  s.first_char = dst[0];
  if (s.previous_code >= 0) add_entry(s);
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
  s.pending_at = s.pending_end = 0;
  reset_table(s);
  return true;
}

bool lzw_decode(lzw_state& s, reader& in, uint8_t* out, size_t count, unsigned colour_count) {
  size_t done = take_pending(s, out, count);
  while (done < count) {
    // A string that may not fit goes through the pending buffer.
    bool fits = count - done >= size_t(lzw_state::longest_string);
    int n = 0;
    if (!decode_string(s, in, fits ? out + done : s.pending, n, colour_count)) return false;
    if (fits) {
      done += size_t(n);
    } else {
      s.pending_at = 0;
      s.pending_end = n;
      done += take_pending(s, out + done, count - done);
    }
  }
  return true;
}

void lzw_skip_rest(lzw_state& s, reader& in) {
  // The current sub-block was taken whole when it was reached.
  if (!s.terminated) in.skip_sub_blocks();
  s.terminated = true;
  s.block_left = 0;
}

}  // namespace gool::gif
