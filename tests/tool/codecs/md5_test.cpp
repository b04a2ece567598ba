/*
 * Checks the MD5 digest, as lower-case hex, against the published test suite and against lengths
 * around the padding limits. Both tests go through one helper that hashes a string by its length.
 */
#include "tool/codecs/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string hex_of(const std::string& in) {
  // The hex string is a temporary; its characters are copied into the returned std::string before
  // it goes away.
  return tool::md5_hex(tool::md5(tool::bytes(reinterpret_cast<const uint8_t*>(in.data()), in.size()))).c_str();
}

TEST(Md5, rfc1321_test_suite) {
  struct {
    const char* in;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(hex_of(c.in), c.digest) << "input \"" << c.in << "\"";
}

TEST(Md5, padding_boundaries) {
  // 55, 56 and 64 bytes put the length in the same block, the next one, and a block of its own.
  struct {
    size_t length;
    const char* digest;
  } cases[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"},
      {56, "3b0c8ac703f828b04c6c197006d17218"},
      {64, "014842d480b571495a4a0363793f7367"},
  };
  // Padding takes at least 9 bytes, a marker and an 8-byte length: 55 + 9 fills one 64-byte block
  // exactly, and 56 + 9 = 65 spills over.
  for (const auto& c : cases) EXPECT_EQ(hex_of(std::string(c.length, 'a')), c.digest) << c.length << " bytes";
}

}  // namespace
