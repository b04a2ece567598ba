// WebP decoding of files made by cwebp and gif2webp: still images with and without alpha,
// and animations with their delays and loop count.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

// Decodes with room for 2 GiB more than the process holds: 0 when the image was refused, 1 when
// it decoded, 2 and 3 when the room could not be set.
int decode_in_small_address_space(const byte_vector& bytes) {
  long pages = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 2;
  bool read = std::fscanf(statm, "%ld", &pages) == 1;
  std::fclose(statm);
  if (!read) return 2;
  rlim_t room = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(2) << 30);
  rlimit limit{room, room};
  if (setrlimit(RLIMIT_AS, &limit) != 0) return 3;
  return decode(bytes) ? 1 : 0;
}

// The animation decoder allocates the whole canvas at once: a small file that declares a canvas
// of 16,777,033 x 256 pixels (16 GiB) is refused before that, so that it decodes within an
// address space with room for little more than the process.
TEST(WebpReader, a_huge_declared_canvas_is_refused_before_any_allocation) {
  temp_folder dir;
  dir.write("anim.gif", make_gif({0, 1, 0}, 30, 3));
  ASSERT_TRUE(dir.run("gif2webp anim.gif -o anim.webp"));
  byte_vector huge = dir.read("anim.webp");
  ASSERT_GT(huge.size(), 30u);
  const uint8_t canvas[6] = {0x48, 0xFF, 0xFF, 0xFF, 0x00, 0x00};  // width and height less one, 24 bits each
  std::copy(canvas, canvas + 6, huge.begin() + 24);
  EXPECT_EXIT(std::_Exit(decode_in_small_address_space(huge)), ::testing::ExitedWithCode(0), "");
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
