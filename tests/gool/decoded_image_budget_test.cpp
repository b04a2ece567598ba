// The decoded-image budget: an image whose declared pixels exceed what is left of it is refused
// before anything is allocated for them, with a debug message, and every decoded image holds
// its share until it goes, whichever reader made it.
#include "gool/decoded_image_budget.h"

#include <gtest/gtest.h>

#include <string>

#include "gool/image.h"
#include "image_fixtures.h"
#include "winapi_testing.h"

namespace {

using namespace image_test;

// A 36-byte lossless WebP (7 x 5 with alpha) with the size in its header replaced: its few
// bytes decode to a whole image of any declared size.
byte_vector webp_declaring(uint32_t width, uint32_t height) {
  byte_vector b = {'R', 'I', 'F', 'F', 0x1c, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'L', 0x0f, 0, 0, 0, 0x2f, 0x06,
                   0x00, 0x01, 0x10, 0x07, 0x10, 0xd1, 0xff, 0x9a, 0x05, 0x22, 0xa2, 0xff, 0x01, 0x00};
  uint32_t bits = uint32_t(b[21]) | uint32_t(b[22]) << 8 | uint32_t(b[23]) << 16 | uint32_t(b[24]) << 24;
  bits = (bits & ~((uint32_t(1) << 28) - 1)) | (width - 1) | (height - 1) << 14;
  for (int i = 0; i < 4; ++i) b[size_t(21 + i)] = uint8_t(bits >> (8 * i));
  return b;
}

class DecodedImageBudget : public ::testing::Test {
protected:
  void TearDown() override { gool::set_decoded_image_budget(0); }
};

TEST_F(DecodedImageBudget, a_declared_size_beyond_what_is_left_is_refused_before_any_allocation) {
  byte_vector huge = webp_declaring(16384, 16384);
  ASSERT_EQ(huge.size(), 36u);
  gool::set_decoded_image_budget(uint64_t(512) << 20);
  winapi_testing::clear_debug_output();
  uint64_t held = gool::decoded_image_bytes();
  EXPECT_FALSE(decode(huge)) << "1 GiB of pixels against a budget of 512 MiB";
  EXPECT_EQ(gool::decoded_image_bytes(), held);
  std::u16string told = winapi_testing::debug_output();
  EXPECT_NE(told.find(u"image mem:x not decoded: its 1024 MiB of pixels exceed"), std::u16string::npos);
  EXPECT_NE(told.find(u"of the decoded image budget of 512 MiB"), std::u16string::npos);
  gool::set_decoded_image_budget(0);
  EXPECT_GE(gool::decoded_image_budget(), uint64_t(64) << 20) << "the default: a quarter of the physical memory";
}

// The budget lets two images of each kind in and refuses a third, until one of the two goes.
TEST_F(DecodedImageBudget, images_hold_their_share_until_they_go) {
  const struct {
    const char* name;
    byte_vector bytes;
    uint64_t share;
  } cases[] = {
      {"WebP", webp_declaring(64, 64), 64 * 64 * 4},
      {"BGRA", bgra_package(32, 16, byte_vector(32 * 16 * 4, 0x80)), 32 * 16 * 4},
      {"PNG", make_png(solid(40, 30, 0xFF00FF00)), 40 * 30 * 4},
      {"animated PNG", make_apng(20, 10, {{solid(20, 10, 0xFFFF0000)}, {solid(20, 10, 0xFF0000FF)}}, 0), 2 * 20 * 10 * 4},
      {"GIF of one frame", make_gif({0}, 10), 4},
      {"GIF of three frames", make_gif({0, 1, 0}, 10), 3 * 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint64_t held = gool::decoded_image_bytes();
    gool::set_decoded_image_budget(held + 2 * c.share + c.share / 2);
    tool::handle<gool::image> first = decode(c.bytes), second = decode(c.bytes);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->decoded.bytes(), c.share);
    EXPECT_EQ(gool::decoded_image_bytes(), held + 2 * c.share);
    EXPECT_FALSE(decode(c.bytes)) << "no room for a third";
    first.reset();
    EXPECT_EQ(gool::decoded_image_bytes(), held + c.share);
    tool::handle<gool::image> third = decode(c.bytes);
    EXPECT_TRUE(third) << "room again";
  }
}

}  // namespace
