// The colour-space converters: bytes copied as they are, and R, G, B, A bytes reordered into
// pixel words and back, clipped to the frame and to both buffers.
#include "gool/color_space_converter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ColorSpaceConverter, BaseCopiesBytesUpToTheFrame) {
  gool::color_space_converter c(2, 1);
  std::vector<uint8_t> source = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::vector<gool::argb> words(3, 0xEEEEEEEE);
  c.to_bitmap(tool::bytes(source.data(), source.size()), {words.data(), words.size()});
  EXPECT_EQ(words, (std::vector<gool::argb>{0x04030201, 0x08070605, 0xEEEEEEEE}));
  std::vector<uint8_t> out(8);
  EXPECT_FALSE(c.from_bitmap({words.data(), 2}, {out.data(), out.size()}));
}

TEST(ColorSpaceConverter, Bgr32Reorders) {
  gool::BGR32_space_converter c(3, 1);
  // The last pixel lacks its blue and alpha bytes: they read as 0.
  std::vector<uint8_t> rgba = {0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB, 0xCC, 0xDD, 0x01, 0x02};
  std::vector<gool::argb> words(3);
  c.to_bitmap(tool::bytes(rgba.data(), rgba.size()), {words.data(), words.size()});
  EXPECT_EQ(words, (std::vector<gool::argb>{0x44112233, 0xDDAABBCC, 0x00010200}));

  std::vector<uint8_t> back(12, 0xEE);
  EXPECT_TRUE(c.from_bitmap({words.data(), words.size()}, {back.data(), back.size()}));
  EXPECT_EQ(back, (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB, 0xCC, 0xDD, 0x01, 0x02, 0, 0}));

  // Nothing is written past a short destination.
  std::vector<uint8_t> short_out(6, 0xEE);
  c.from_bitmap({words.data(), words.size()}, {short_out.data(), short_out.size()});
  EXPECT_EQ(short_out, (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44, 0xEE, 0xEE}));
}

}  // namespace
