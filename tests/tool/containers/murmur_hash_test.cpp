#include <gtest/gtest.h>

#include <murmurhash.h>

#include <string>

#include "tool/containers/hash.h"

namespace {

// Every tail length and a few block counts, against the reference implementation.
TEST(MurmurHashTest, MatchesTheReferenceWithSeed37) {
  std::string bytes;
  for (int n = 0; n < 40; ++n) {
    uint32_t expected = 0;
    lmmh_x86_32(bytes.data(), unsigned(bytes.size()), 37, &expected);
    EXPECT_EQ(tool::murmur_hash(bytes.data(), bytes.size()), expected) << "length " << n;
    bytes.push_back(char(0x80 + n * 7));
  }
}

}  // namespace
