/*
 * Checks the LZF compressor's exact output, its limits on space and distance, and the
 * decompressor's errors. A control byte below 32 starts a run of that many plus one literal bytes;
 * a larger one is a back-reference, with the length in its top 3 bits and the high part of the
 * distance in the low 5. Both functions answer the number of bytes written, or 0 on failure, which
 * the helper compress turns into an empty vector. Inputs are built so that the place and form of
 * each expected match can be worked out by hand.
 */
#include "tool/codecs/lzf.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <vector>

namespace {

using lzf_bytes = std::vector<uint8_t>;

lzf_bytes compress(const lzf_bytes& in, size_t capacity) {
  lzf_bytes out(capacity + 1);  // one guard byte past the capacity
  out[capacity] = 0xAB;
  uint32_t n = tool::lzf_compress(in.data(), uint32_t(in.size()), out.data(), uint32_t(capacity));
  EXPECT_EQ(out[capacity], 0xAB) << "wrote past the capacity";
  out.resize(n);
  return out;
}

// Steps of 7 modulo 256 do not repeat within 256 bytes, so shorter inputs hold no match and come
// out as literals.
lzf_bytes distinct(size_t n) {
  lzf_bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 7 + 1);
  return b;
}

TEST(Lzf, literal_runs_of_32) {
  lzf_bytes b32 = distinct(32);
  lzf_bytes out = compress(b32, 100);
  // One control byte, 31 for a run of 32, plus the 32 literals. A 33rd byte needs a run of its
  // own: 33 + 2 = 35.
  ASSERT_EQ(out.size(), 33u);
  EXPECT_EQ(out[0], 31);
  EXPECT_TRUE(std::equal(b32.begin(), b32.end(), out.begin() + 1));

  lzf_bytes out33 = compress(distinct(33), 100);
  ASSERT_EQ(out33.size(), 35u);
  EXPECT_EQ(out33[0], 31);
  EXPECT_EQ(out33[33], 0) << "second run of one byte";
}

TEST(Lzf, three_hundred_equal_bytes) {
  lzf_bytes out = compress(lzf_bytes(300, 'a'), 400);
  // Two literals, a copy of 7 + 255 + 2 = 264, a copy of 7 + 23 + 2 = 32, then two literals: 300
  // in all. Both copies have distance 1.
  lzf_bytes expected = {1, 'a', 'a', 0xE0, 255, 0, 0xE0, 23, 0, 1, 'a', 'a'};
  EXPECT_EQ(out, expected);
}

// The distance of the back-reference that starts at output position `at`, or 0.
uint32_t back_reference_at(const lzf_bytes& stream, size_t at) {
  // ip walks the compressed stream and op counts the bytes it would produce; nothing is actually
  // decoded.
  size_t ip = 0, op = 0;
  while (ip < stream.size()) {
    uint32_t c = stream[ip++];
    if (c < 32) {
      ip += c + 1;
      op += c + 1;
      continue;
    }
    uint32_t length = c >> 5;
    // A length field of 7 means that an extra length byte follows, and it comes before the low
    // distance byte, so the order of these reads matters.
    if (length == 7) length += stream[ip++];
    uint32_t distance = ((c & 31) << 8) + 1 + stream[ip++];
    if (op == at) return distance;
    op += length + 2;
  }
  return 0;
}

TEST(Lzf, short_and_long_back_references) {
  // A copy of 8 bytes takes the short form, of 9 the long form with n - 7 = 0.
  for (size_t copy : {8u, 9u}) {
    SCOPED_TRACE(copy);
    lzf_bytes in = distinct(20);
    // The repeat starts at index 1 and is appended at index 20, so its distance is 19 and the
    // stored offset 18.
    lzf_bytes repeat(in.begin() + 1, in.begin() + 1 + copy);
    in.insert(in.end(), repeat.begin(), repeat.end());
    in.push_back(0xFE);
    in.push_back(0xFD);
    lzf_bytes out = compress(in, 100);
    // The sum is a control byte and 20 literals, the reference of 2 or 3 bytes, and a last run of
    // 1 + 2 bytes.
    ASSERT_EQ(out.size(), 1 + 20 + (copy == 8 ? 2 : 3) + 3u);
    const uint8_t* ref = &out[21];
    uint32_t offset = 20 - 1 - 1;  // the stored offset is the distance minus one
    if (copy == 8) {
      // The length is stored minus 2: 8 gives 6, and 6 << 5 is 0xC0. For 9 the field is 7, or
      // 0xE0, followed by an extra length byte of 0.
      EXPECT_EQ(ref[0], 0xC0 + (offset >> 8));
      EXPECT_EQ(ref[1], offset & 0xFF);
    } else {
      EXPECT_EQ(ref[0], 0xE0 + (offset >> 8));
      EXPECT_EQ(ref[1], 0);
      EXPECT_EQ(ref[2], offset & 0xFF);
    }
  }
}

TEST(Lzf, no_match_8192_bytes_back) {
  for (uint32_t distance : {8192u, 8193u}) {
    SCOPED_TRACE(distance);
    // "ABCDEF" at 1 and again `distance` later, with zeros between (they fill only a few
    // table slots, so the first copy's slot survives).
    size_t at = 1 + distance;
    lzf_bytes in(at + 8, 0);
    in[0] = 'x';
    for (size_t i = 0; i < 6; ++i) in[1 + i] = in[at + i] = uint8_t('A' + i);
    in[at + 6] = 'y';
    in[at + 7] = 'z';
    lzf_bytes out = compress(in, in.size() * 2);
    lzf_bytes back(in.size());
    ASSERT_EQ(tool::lzf_decompress(out.data(), uint32_t(out.size()), back.data(), uint32_t(back.size())), in.size());
    EXPECT_EQ(back, in);
    // The offset has 13 bits, 0 to 8191, so 8192 is the farthest distance it can express. At 8193
    // no reference may start at the second copy.
    EXPECT_EQ(back_reference_at(out, at), distance == 8192 ? 8192u : 0u);
  }
}

TEST(Lzf, room_is_strict) {
  std::mt19937 random(1);
  lzf_bytes in(5000);
  for (auto& b : in) b = uint8_t("abcdefgh"[random() % 8]);
  lzf_bytes stream = compress(in, in.size());
  ASSERT_GT(stream.size(), 0u);
  EXPECT_TRUE(compress(in, stream.size()).empty()) << "exact size fails";
  EXPECT_EQ(compress(in, stream.size() + 1), stream) << "one byte more succeeds";
  EXPECT_TRUE(compress(lzf_bytes(), 10).empty());
  // 32 distinct bytes compress to 33, and the capacity must be greater than that: 33 fails, 34
  // succeeds.
  EXPECT_TRUE(compress(distinct(32), 33).empty());
  EXPECT_EQ(compress(distinct(32), 34).size(), 33u);
}

TEST(Lzf, round_trip_sizes) {
  std::mt19937 random(3);
  for (size_t n : {1u, 2u, 3u, 4u, 5u, 31u, 64u, 1000u, 70000u}) {
    SCOPED_TRACE(n);
    lzf_bytes in(n);
    for (auto& b : in) b = uint8_t(random() % 4);
    // Leaves room for input that hardly shrinks: literals cost one control byte per 32, less than
    // the n / 16 allowed.
    lzf_bytes stream = compress(in, n + n / 16 + 64);
    ASSERT_FALSE(stream.empty());
    lzf_bytes back(n);
    EXPECT_EQ(tool::lzf_decompress(stream.data(), uint32_t(stream.size()), back.data(), uint32_t(n)), n);
    EXPECT_EQ(back, in);
  }
}

TEST(Lzf, decompress_errors) {
  struct {
    const char* name;
    lzf_bytes stream;
    uint32_t capacity;
    int error;
  } cases[] = {
      {"back-reference first", {0x20, 0x00}, 10, EINVAL},
      {"literal past capacity", {3, 'a', 'b', 'c', 'd'}, 3, E2BIG},
      {"copy past capacity", {0, 'a', 0xE0, 0, 0}, 5, E2BIG},
      {"literal cut short", {3, 'a', 'b'}, 10, EINVAL},
      {"offset byte missing", {0, 'a', 0x20}, 10, EINVAL},
      {"length byte missing", {0, 'a', 0xE0}, 10, EINVAL},
      {"distance too far", {0, 'a', 0x20, 0x01}, 10, EINVAL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lzf_bytes out(c.capacity);
    // Cleared for each case, so that an error left by the one before cannot satisfy the check.
    errno = 0;
    EXPECT_EQ(tool::lzf_decompress(c.stream.data(), uint32_t(c.stream.size()), out.data(), c.capacity), 0u);
    EXPECT_EQ(errno, c.error);
  }
}

TEST(Lzf, decompress_exact_and_overlapping) {
  // The copy is 7 + 255 + 2 = 264 bytes. At distance 1 it reads bytes it has just written, so it
  // has to run forward byte by byte.
  lzf_bytes stream = {0, 'x', 0xE0, 255 - 7 + 7, 0};  // 'x' then 264 copies at distance 1
  lzf_bytes out(265);
  EXPECT_EQ(tool::lzf_decompress(stream.data(), uint32_t(stream.size()), out.data(), 265), 265u);
  EXPECT_EQ(out, lzf_bytes(265, 'x'));

  lzf_bytes more = {1, 'a', 'b', 1, 'c', 'd'};
  lzf_bytes two(2);
  // The first run fills both bytes, and the call then succeeds with the second run unread instead
  // of reporting E2BIG.
  EXPECT_EQ(tool::lzf_decompress(more.data(), uint32_t(more.size()), two.data(), 2), 2u) << "full output stops";
}

}  // namespace
