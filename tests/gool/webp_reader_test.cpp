// WebP decoding of files made by cwebp and gif2webp: still images with and without alpha,
// and animations with their delays and loop count.
#include <gtest/gtest.h>

#include "gool/animated_image.h"
#include "gool/bitmap.h"
#include "gool/image.h"
#include "image_fixtures.h"

namespace {

using namespace image_test;

TEST(WebpReader, still_images) {
  temp_folder dir;
  ASSERT_TRUE(dir.run(magick + " -size 4x4 'xc:rgba(255,0,0,0.5)' PNG32:alpha.png && cwebp -lossless alpha.png -o alpha.webp"));
  ASSERT_TRUE(dir.run(magick + " -size 4x4 xc:lime opaque.png && cwebp -lossless opaque.png -o opaque.webp"));
  auto alpha = decode(dir.read("alpha.webp"));
  ASSERT_TRUE(alpha && alpha->is_bitmap());
  EXPECT_EQ(alpha->format, gool::format_webp);
  EXPECT_TRUE(alpha->has_alpha());
  EXPECT_EQ(static_cast<gool::bitmap&>(*alpha).pixels()[5], 0x7F7F0000u);  // ImageMagick writes 0.5 as 127
  auto opaque = decode(dir.read("opaque.webp"));
  ASSERT_TRUE(opaque && opaque->is_bitmap());
  EXPECT_FALSE(opaque->has_alpha());
  EXPECT_EQ(static_cast<gool::bitmap&>(*opaque).pixels()[0], 0xFF00FF00u);
}

TEST(WebpReader, animations) {
  temp_folder dir;
  dir.write("anim.gif", make_gif({0, 1, 0}, 30, 3));
  ASSERT_TRUE(dir.run("gif2webp anim.gif -o anim.webp"));
  auto img = decode(dir.read("anim.webp"));
  ASSERT_TRUE(img);
  ASSERT_FALSE(img->is_bitmap());
  auto* animation = static_cast<gool::animated_image*>(img.ptr());
  EXPECT_EQ(img->format, gool::format_webp);
  EXPECT_EQ(animation->get_size(), (gool::size{1, 1}));
  EXPECT_EQ(animation->loop_count(), 4u);  // gif2webp counts the first play, GIF does not
  auto frames = animation->frames();
  ASSERT_EQ(frames.length, size_t(3));
  const uint32_t colours[] = {0xFFFF0000, 0xFF0000FF, 0xFFFF0000};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(frames[i].delay, 300u);
    EXPECT_EQ(frames[i].blend, gool::animated_image::blend_replace);
    EXPECT_EQ(frames[i].bmp->get_size(), (gool::size{1, 1}));
    EXPECT_EQ(frames[i].bmp->pixels()[0], colours[i]);
  }
}

TEST(WebpReader, damaged_files_give_null) {
  temp_folder dir;
  ASSERT_TRUE(dir.run(magick + " -size 64x64 plasma:fractal p.png && cwebp -q 80 p.png -o p.webp"));
  byte_vector good = dir.read("p.webp");
  ASSERT_TRUE(decode(good));
  byte_vector truncated(good.begin(), good.begin() + good.size() / 2);
  EXPECT_FALSE(decode(truncated));
}

}  // namespace
