/*
 * Checks two ways of inflating, gunzip and zlib_transform, and the deflating side of the latter,
 * against fixtures and the system's gzip. gunzip replaces what its output array held, empties it
 * on a bad check or a passed cap, and accepts a stream that was cut short. zlib_transform appends
 * to the array and refuses a cut stream, so the tests clear the array between its calls.
 */
#include "tool/codecs/gzip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "tool/containers/array.h"
#include "support/source_tree.h"
#include "support/strings.h"

namespace {

using tool::array;
using tool::bytes;

std::string fixture(const char* name) {
  std::string path = test_source_path(std::string("tool/codecs/fixtures/deflate/") + name);
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using test_support::as_bytes;
std::string as_string(const array<uint8_t>& a) { return std::string(reinterpret_cast<const char*>(a.data()), a.length()); }

// Runs the system's gzip over the bytes and answers what it printed.
std::string through_gzip(const char* arguments, bytes in) {
  // The input goes through a file because popen gives a pipe in one direction only, used here for
  // gzip's output.
  char path[] = "/tmp/velko-gzip-XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, in.start, in.length), ssize_t(in.length));
  close(fd);
  std::string command = std::string("gzip ") + arguments + " < " + path;
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  // pclose waits for the command and gives its exit status, so a stream gzip rejects fails here
  // even if some text came out.
  EXPECT_EQ(pclose(pipe), 0) << command;
  unlink(path);
  return out;
}

// 1 GiB, far above what the fixtures unpack to, so the cap plays no part where this is passed.
const size_t no_cap = size_t(1) << 30;

TEST(Gunzip, reads_what_gzip_wrote) {
  std::string text = fixture("text.txt");
  array<uint8_t> out;
  EXPECT_TRUE(tool::gunzip(as_bytes(fixture("text.txt.gz")), out, no_cap));
  EXPECT_EQ(as_string(out), text);

  EXPECT_TRUE(tool::gunzip(as_bytes(fixture("zeros-1MiB.gz")), out, no_cap)) << "1,000 times its input";
  EXPECT_EQ(out.length(), 1u << 20);
  EXPECT_EQ(as_string(out), std::string(1u << 20, '\0'));

  EXPECT_TRUE(tool::gunzip(bytes(), out, no_cap));
  // out still held the 1 MiB of zeros, so this also shows that empty input clears earlier content.
  EXPECT_TRUE(out.is_empty());
}

TEST(Gunzip, truncated_damaged_and_oversized_streams) {
  std::string text = fixture("text.txt");
  std::string gz = fixture("text.txt.gz");
  array<uint8_t> out;

  // The half that did arrive must be a true prefix of the text, as the comparison below shows.
  EXPECT_TRUE(tool::gunzip(as_bytes(gz.substr(0, gz.size() / 2)), out, no_cap)) << "cut short: still true";
  EXPECT_GT(out.length(), 0u);
  EXPECT_LT(out.length(), text.size());
  EXPECT_EQ(as_string(out), text.substr(0, out.length()));

  std::string bad_check = gz;
  // The trailer is 8 bytes, the CRC-32 and then the length, so size - 6 is the third byte of the
  // CRC.
  bad_check[gz.size() - 6] ^= 0x55;  // inside the CRC-32 of the trailer
  EXPECT_FALSE(tool::gunzip(as_bytes(bad_check), out, no_cap));
  EXPECT_TRUE(out.is_empty());

  EXPECT_FALSE(tool::gunzip(as_bytes("not gzip at all"), out, no_cap));

  EXPECT_TRUE(tool::gunzip(as_bytes(gz), out, text.size())) << "exactly at the cap";
  EXPECT_EQ(out.length(), text.size());
  // Losing 3 trailer bytes leaves the compressed data whole: the output fills the cap exactly, and
  // the missing end must not be taken for an overflow.
  EXPECT_TRUE(tool::gunzip(as_bytes(gz.substr(0, gz.size() - 3)), out, text.size())) << "at the cap, trailer cut";
  EXPECT_EQ(out.length(), text.size());
  EXPECT_FALSE(tool::gunzip(as_bytes(gz), out, text.size() - 1));
  EXPECT_TRUE(out.is_empty());
  EXPECT_FALSE(tool::gunzip(as_bytes(fixture("zeros-1MiB.gz")), out, 100000));
}

TEST(ZlibTransform, interworks_with_the_zlib_tools) {
  std::string text = fixture("text.txt");
  array<uint8_t> out;
  // The first argument picks compressing (true) or decompressing (false); the last picks the zlib
  // wrapper (true) or the gzip one (false).
  EXPECT_TRUE(tool::zlib_transform(false, as_bytes(fixture("text.txt.zlib")), out, true));
  EXPECT_EQ(as_string(out), text);

  // Without this the second result would be appended to the first.
  out.clear();
  EXPECT_TRUE(tool::zlib_transform(false, as_bytes(fixture("text.txt.gz")), out, false));
  EXPECT_EQ(as_string(out), text);

  array<uint8_t> packed;
  EXPECT_TRUE(tool::zlib_transform(true, as_bytes(text), packed, false));
  EXPECT_EQ(through_gzip("-dc", packed), text);

  packed.clear();
  EXPECT_TRUE(tool::zlib_transform(true, as_bytes(text), packed, true));
  EXPECT_EQ(packed[0], 0x78) << "zlib header";
  out.clear();
  EXPECT_TRUE(tool::zlib_transform(false, packed, out, true));
  EXPECT_EQ(as_string(out), text);
}

TEST(ZlibTransform, empty_and_highly_compressed_streams) {
  array<uint8_t> empty_gzip;
  EXPECT_TRUE(tool::zlib_transform(true, bytes(), empty_gzip, false));
  EXPECT_EQ(through_gzip("-dc", empty_gzip), "") << "a complete empty gzip stream";
  EXPECT_EQ(through_gzip("-t", empty_gzip), "");

  array<uint8_t> out;
  EXPECT_TRUE(tool::zlib_transform(false, as_bytes(fixture("zeros-1MiB.gz")), out, false));
  EXPECT_EQ(out.length(), 1u << 20);

  std::string gz = fixture("text.txt.gz");
  out.clear();
  // The 4 bytes removed are just the trailer's length field, yet this call fails where gunzip
  // would answer true.
  EXPECT_FALSE(tool::zlib_transform(false, as_bytes(gz.substr(0, gz.size() - 4)), out, false)) << "cut short";
  EXPECT_FALSE(tool::zlib_transform(false, as_bytes("nonsense"), out, true));
}

// A cap bounds what one call adds; a stream that ends exactly at it still decodes.
TEST(ZlibTransform, StopsAtItsCap) {
  std::string text = fixture("text.txt");
  std::string gz = fixture("text.txt.gz");
  array<uint8_t> out;
  // A byte placed beforehand shows that the output is appended and that the cap counts only new
  // bytes: out ends up one byte longer than the cap.
  out.push('>');
  EXPECT_TRUE(tool::zlib_transform(false, as_bytes(gz), out, false, text.size())) << "exactly at the cap";
  EXPECT_EQ(as_string(out), ">" + text);
  out.clear();
  EXPECT_FALSE(tool::zlib_transform(false, as_bytes(gz), out, false, text.size() - 1));
  // A failed call may leave partial output behind, but no more than the cap.
  EXPECT_LE(out.length(), text.size() - 1);
  out.clear();
  EXPECT_FALSE(tool::zlib_transform(false, as_bytes(fixture("zeros-1MiB.gz")), out, false, 100000)) << "a bomb";
  out.clear();
  EXPECT_FALSE(tool::zlib_transform(false, as_bytes(gz), out, false, 0));
  array<uint8_t> empty_gzip;
  tool::zlib_transform(true, bytes(), empty_gzip, false);
  // A cap of 0 fails only when there is a byte to write; an empty stream still decodes to its end.
  EXPECT_TRUE(tool::zlib_transform(false, empty_gzip, out, false, 0)) << "nothing to write";
}

}  // namespace
