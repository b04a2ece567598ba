// The GIF LZW decoder on code streams written here: strings of table entries, the code that
// is not yet in the table, width growth, clears, and the damaged streams that must fail.
#include "gool/gif_lzw.h"

#include <gtest/gtest.h>

#include <memory>

#include "gif_builder.h"
#include "gool/gif_reader.h"

namespace {

using byte_vector = std::vector<uint8_t>;

struct decoded {
  bool ok;
  std::vector<uint8_t> indices;
  size_t left_after;  // bytes after the image data once the rest was skipped
};

decoded decode_lzw(int m, const byte_vector& image_data, size_t count, unsigned colours = 256) {
  byte_vector file = image_data;
  file.push_back(0x3B);
  gool::gif::reader in(tool::bytes(file.data(), file.size()));
  auto s = std::make_unique<gool::gif::lzw_state>();
  decoded d{gool::gif::lzw_begin(*s, m), std::vector<uint8_t>(count), 0};
  if (d.ok) d.ok = gool::gif::lzw_decode(*s, in, d.indices.data(), count, colours);
  if (d.ok) gool::gif::lzw_skip_rest(*s, in);
  d.left_after = in.left();
  return d;
}

TEST(GifLzw, StreamsThatDecode) {
  using codes = std::vector<std::pair<int, int>>;
  struct a_case {
    const char* name;
    int m;
    codes stream;
    std::vector<uint8_t> expected;
  };
  a_case cases[] = {
      // m = 2: clear 4, end 5, first entry 6.
      {"literals", 2, {{4, 3}, {1, 3}, {2, 3}, {5, 3}}, {1, 2}},
      {"an entry", 2, {{4, 3}, {1, 3}, {2, 3}, {6, 3}, {5, 3}}, {1, 2, 1, 2}},
      {"the code not yet in the table", 2, {{4, 3}, {1, 3}, {6, 3}, {5, 3}}, {1, 1, 1}},
      {"no leading clear", 2, {{3, 3}, {0, 3}, {6, 3}, {5, 3}}, {3, 0, 3, 0}},
      // Entries 6 and 7 fill 3 bits: the code after them is 4 bits wide.
      {"width grows", 2, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {7, 4}, {5, 4}}, {1, 2, 3, 2, 3}},
      {"clear resets the width", 2, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 4}, {0, 3}, {5, 3}}, {1, 2, 3, 0}},
      {"m = 0", 0, {{1, 1}, {0, 1}, {0, 1}, {3, 2}, {2, 3}}, {0, 0, 0, 0}},
      {"m = 11", 11, {{2048, 12}, {255, 12}, {2049, 12}}, {255}},
  };
  for (const a_case& c : cases) {
    SCOPED_TRACE(c.name);
    decoded d = decode_lzw(c.m, gif_test::sub_blocks(gif_test::pack_codes(c.stream)), c.expected.size());
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.indices, c.expected);
    EXPECT_EQ(d.left_after, 1u) << "the reader stops at the trailer";
  }
}

TEST(GifLzw, CodesAcrossSubBlocks) {
  std::vector<uint8_t> indices;
  for (int i = 0; i < 300; ++i) indices.push_back(uint8_t(i * 7 % 13));
  for (size_t block : {1, 2, 3, 255}) {
    SCOPED_TRACE(block);
    decoded d = decode_lzw(4, gif_test::sub_blocks(gif_test::literal_codes(indices, 4), block), indices.size(), 16);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.indices, indices);
    EXPECT_EQ(d.left_after, 1u);
  }
}

TEST(GifLzw, StreamsThatFail) {
  using codes = std::vector<std::pair<int, int>>;
  struct a_case {
    const char* name;
    int m;
    codes stream;
    size_t count;
    unsigned colours;
  };
  a_case cases[] = {
      {"end code first", 2, {{4, 3}, {1, 3}, {5, 3}}, 2, 4},
      {"index equal to the colour count", 2, {{4, 3}, {1, 3}, {3, 3}, {5, 3}}, 2, 3},
      {"data ends", 2, {{4, 3}, {1, 3}}, 3, 4},
      // 7 beyond the table makes 7 the previous code, so entry 7 becomes its own prefix.
      {"entry that is its own prefix", 2, {{4, 3}, {1, 3}, {7, 3}, {1, 3}, {7, 4}}, 8, 4},
      {"clear code too wide", 12, {{4096, 13}}, 1, 256},
  };
  for (const a_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(decode_lzw(c.m, gif_test::sub_blocks(gif_test::pack_codes(c.stream)), c.count, c.colours).ok);
  }
}

TEST(GifLzw, TruncatedSubBlockMovesToTheEnd) {
  byte_vector data = gif_test::sub_blocks(gif_test::literal_codes({1, 2, 3, 1, 2, 3}, 2));
  data.erase(data.end() - 3, data.end());
  data[0] = 200;  // claims more bytes than remain
  gool::gif::reader in(tool::bytes(data.data(), data.size()));
  auto s = std::make_unique<gool::gif::lzw_state>();
  ASSERT_TRUE(gool::gif::lzw_begin(*s, 2));
  uint8_t out[6];
  EXPECT_FALSE(gool::gif::lzw_decode(*s, in, out, 6, 4));
  EXPECT_TRUE(in.at_end());
}

}  // namespace
