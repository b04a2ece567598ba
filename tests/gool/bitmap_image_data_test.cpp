// Bitmaps from script image data: R, G, B, A bytes with straight alpha become premultiplied
// pixel words, or opaque ones for a bitmap without alpha.
#include <gtest/gtest.h>

#include "gool/bitmap.h"

namespace gool {
namespace {

TEST(BitmapImageData, PremultipliedOrOpaque) {
  image::image_data data;
  data.width = 2;
  data.height = 1;
  uint8_t rgba[] = {255, 0, 0, 128, 1, 2, 3, 255};
  data.rgba.append(rgba, 8);
  tool::handle<bitmap> b(new bitmap(data));
  EXPECT_EQ(b->pixels()[0], 0x80800000u);
  EXPECT_EQ(b->pixels()[1], 0xFF010203u);
  tool::handle<bitmap> opaque(new bitmap(data, false));
  EXPECT_EQ(opaque->pixels()[0], 0xFFFF0000u);
  // Missing bytes read as 0.
  data.height = 2;
  tool::handle<bitmap> short_data(new bitmap(data));
  EXPECT_EQ(short_data->pixels()[3], 0u);
}

}  // namespace
}  // namespace gool
