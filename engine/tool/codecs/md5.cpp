// MD5 as RFC 1321 describes it: 64-byte blocks through four rounds of sixteen steps, the
// message padded with 0x80, zeros and its bit length, the state written little-endian.
#include "tool/codecs/md5.h"

#include <cstring>

#include "tool/codecs/byte_order.h"

namespace tool {

namespace {

// Per-step shift amounts and the sine-derived constants of RFC 1321.
constexpr uint8_t shifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr uint32_t sines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// The count must stay within 1 to 31, as a shift by 32 is undefined; the table's shifts run from 4
// to 23.
uint32_t rotate_left(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Between calls, carry holds the last byte_count % 64 bytes still waiting for a full block; the
// rest of it is unset. Call update as often as needed, then finish once, since finish feeds the
// padding through the same state.
struct md5_context {
  uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  uint64_t byte_count = 0;
  uint8_t carry[64];

  void block(const uint8_t* p) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = load_le32(p + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
      uint32_t f;
      int g;
      switch (i / 16) {
        // Each round reads all sixteen words once, in its own order: step 17 takes word (5 * 17 +
        // 1) % 16 = 6.
        case 0: f = (b & c) | (~b & d); g = i; break;
        case 1: f = (d & b) | (~d & c); g = (5 * i + 1) % 16; break;
        case 2: f = b ^ c ^ d; g = (3 * i + 5) % 16; break;
        default: f = c ^ (b | ~d); g = (7 * i) % 16; break;
      }
      uint32_t next = b + rotate_left(a + f + sines[i] + x[g], shifts[i]);
      a = d;
      d = c;
      c = b;
      b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
  }

  void update(const uint8_t* p, size_t n) {
    // Empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (n == 0) return;
    size_t held = size_t(byte_count % 64);
    byte_count += n;
    if (held) {
      size_t take = n < 64 - held ? n : 64 - held;
      std::memcpy(carry + held, p, take);
      p += take;
      n -= take;
      // Still short of a block: the bytes stay in carry for the next call.
      if (held + take < 64) return;
      block(carry);
    }
    for (; n >= 64; p += 64, n -= 64) block(p);
    // Here carry is empty or just consumed, so the tail of at most 63 bytes goes to its start.
    std::memcpy(carry, p, n);
  }

  md5_digest finish() {
    // Taken before padding, because update also counts the padding bytes.
    uint64_t bits = byte_count * 8;
    uint8_t pad[72] = {0x80};
    size_t held = size_t(byte_count % 64);
    // Leaves 8 bytes of a block for the length: 3 held bytes take 53 of padding (3 + 53 = 56),
    // while 60 take 60 and spill into a second block (120 = 64 + 56).
    size_t pad_length = held < 56 ? 56 - held : 120 - held;
    update(pad, pad_length);
    uint8_t length[8];
    for (int i = 0; i < 8; ++i) length[i] = uint8_t(bits >> (8 * i));
    update(length, 8);
    md5_digest digest;
    for (int i = 0; i < 16; ++i) digest[size_t(i)] = uint8_t(state[i / 4] >> (8 * (i % 4)));
    return digest;
  }

  void wipe() {
    // Volatile keeps the compiler from dropping these stores as dead, since the object is not read
    // afterwards.
    volatile uint8_t* p = reinterpret_cast<volatile uint8_t*>(this);
    for (size_t i = 0; i < sizeof *this; ++i) p[i] = 0;
  }
};

}  // namespace

md5_digest md5(bytes data) {
  md5_context context;
  context.update(data.start, data.length);
  md5_digest digest = context.finish();
  context.wipe();
  return digest;
}

string md5_hex(const md5_digest& digest) {
  static const char digits[] = "0123456789abcdef";
  char text[32];
  for (size_t i = 0; i < 16; ++i) {
    text[2 * i] = digits[digest[i] >> 4];
    text[2 * i + 1] = digits[digest[i] & 15];
  }
  // The length is passed because text has no terminating zero.
  return string(text, 32);
}

}  // namespace tool
