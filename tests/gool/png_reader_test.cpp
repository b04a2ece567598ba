// PNG and animated PNG decoding: colour types and transformations (files built here and by
// ImageMagick), animation records from built files and from apngasm, delays, and damaged or
// enormous files.
#include <gtest/gtest.h>

#include <atomic>

#include "gool/animated_image.h"
#include "gool/bitmap.h"
#include "gool/image.h"
#include "image_fixtures.h"

// The sanitizers' allocation hooks, when the test runs under them.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

namespace {

using namespace image_test;

// Gives null for a failed decode and for an animation, so one check covers both. The pointer is
// borrowed and lasts only as long as the caller's handle.
gool::bitmap* as_bitmap(const tool::handle<gool::image>& img) {
  return img && img->is_bitmap() ? static_cast<gool::bitmap*>(img.ptr()) : nullptr;
}

// A PNG of any colour type from raw scanlines (each starting with its filter byte).
byte_vector raw_png(uint32_t width, uint32_t height, uint8_t depth, uint8_t color_type, const byte_vector& scanlines,
                    const std::vector<std::pair<const char*, byte_vector>>& extra = {}) {
  byte_vector out = png_signature;
  byte_vector header;
  put_u32(header, width);
  put_u32(header, height);
  // Depth and colour type, then zeros for compression, filter and interlace method.
  header.insert(header.end(), {depth, color_type, 0, 0, 0});
  put_chunk(out, "IHDR", header);
  // The extra chunks go between IHDR and IDAT, because a palette, transparency or gamma must be
  // known before the pixels are read.
  for (const auto& [type, data] : extra) put_chunk(out, type, data);
  // compressBound gives the largest size the result can have; compress then overwrites size with
  // the real one, and the resize drops the unused tail, which would otherwise end up in the chunk.
  uLongf size = compressBound(uLong(scanlines.size()));
  byte_vector packed(size);
  compress(packed.data(), &size, scanlines.data(), uLong(scanlines.size()));
  packed.resize(size);
  put_chunk(out, "IDAT", packed);
  put_chunk(out, "IEND", {});
  return out;
}

struct color_case {
  const char* name;
  byte_vector png;
  bool alpha;
  std::vector<uint32_t> expected;  // premultiplied 0xAARRGGBB, first pixels
};

TEST(PngReader, colour_types_and_transformations) {
  // The one-entry tRNS covers palette index 0 only, so index 1 stays opaque. In the 1-bit row the
  // byte 0x80 holds the bits 1 and 0, white then black. In the 16-bit row the green 0x8000 becomes
  // 0x80.
  const color_case cases[] = {
      {"rgba 8-bit", make_png({2, 1, {0xFFFF0000, 0x80FF0000}}), true, {0xFFFF0000, 0x80800000}},
      {"grey with tRNS", raw_png(2, 1, 8, 0, {0, 0, 200}, {{"tRNS", {0, 0}}}), true, {0x00000000, 0xFFC8C8C8}},
      {"palette with tRNS", raw_png(2, 1, 8, 3, {0, 0, 1}, {{"PLTE", {255, 0, 0, 0, 0, 255}}, {"tRNS", {0x80}}}),
       true, {0x80800000, 0xFF0000FF}},
      {"1-bit grey", raw_png(2, 1, 1, 0, {0, 0x80}), false, {0xFFFFFFFF, 0xFF000000}},
      {"16-bit rgba", raw_png(1, 1, 16, 6, {0, 0xFF, 0xFF, 0x80, 0x00, 0, 0, 0xFF, 0xFF}), true, {0xFFFF8000}},
      {"rgb", raw_png(1, 1, 8, 2, {0, 10, 20, 30}), false, {0xFF0A141E}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto img = decode(c.png);
    gool::bitmap* bmp = as_bitmap(img);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(img->format, gool::format_png);
    EXPECT_EQ(bmp->has_alpha(), c.alpha);
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(bmp->pixels()[i], c.expected[i]) << "pixel " << i;
  }
}

TEST(PngReader, file_gamma_is_corrected_for_the_screen) {
  // gAMA 1.0 against a 2.2 screen lifts mid grey: 255 * (128 / 255)^(1 / 2.2).
  auto img = decode(raw_png(1, 1, 8, 0, {0, 128}, {{"gAMA", {0, 1, 0x86, 0xA0}}}));
  gool::bitmap* bmp = as_bitmap(img);
  ASSERT_NE(bmp, nullptr);
  // The chunk stores 100000 for a gamma of 1.0. 128 / 255 is 0.502, raised to 1 / 2.2 it is 0.731,
  // and 255 times that is 186. An uncorrected pixel would still read 128.
  EXPECT_NEAR(int(bmp->pixels()[0] & 0xFF), 186, 1);
}

TEST(PngReader, interlaced_and_sixteen_bit_files_from_imagemagick) {
  temp_folder dir;
  ASSERT_TRUE(dir.run(magick + " -size 9x7 gradient:red-blue plain.png"));
  ASSERT_TRUE(dir.run(magick + " plain.png -interlace PNG interlaced.png"));
  // Both variants are made from plain.png and not from a second gradient, so a difference in the
  // pixels can only come from how they are stored or read.
  ASSERT_TRUE(dir.run(magick + " plain.png -depth 16 PNG48:deep.png"));
  auto plain = decode(dir.read("plain.png"));
  ASSERT_NE(as_bitmap(plain), nullptr);
  for (const char* name : {"interlaced.png", "deep.png"}) {
    SCOPED_TRACE(name);
    auto other = decode(dir.read(name));
    ASSERT_NE(as_bitmap(other), nullptr);
    ASSERT_EQ(as_bitmap(other)->pixels().length, size_t(63));
    for (size_t i = 0; i < 63; ++i)
      ASSERT_EQ(as_bitmap(other)->pixels()[i], as_bitmap(plain)->pixels()[i]) << "pixel " << i;
  }
}

TEST(PngReader, animation_records_follow_the_frame_controls) {
  std::vector<apng_frame> frames(3);
  frames[0].img = solid(4, 4, 0xFFFF0000);
  frames[0].dispose = 2;  // previous
  frames[1].img = solid(2, 2, 0x8000FF00);
  frames[1].x = 1, frames[1].y = 2;
  frames[1].blend = 1;  // over
  frames[1].dispose = 1;
  // A denominator of 0 counts as 100, so 1/0 means a hundredth of a second and is expected as 10
  // milliseconds. The zero delay of the last frame is expected as 1.
  frames[1].delay_num = 1, frames[1].delay_den = 0;
  frames[2].img = solid(4, 4, 0xFF0000FF);
  frames[2].delay_num = 0, frames[2].delay_den = 100;
  auto img = decode(make_apng(4, 4, frames, 3));
  ASSERT_TRUE(img);
  EXPECT_FALSE(img->is_bitmap());
  auto* animation = static_cast<gool::animated_image*>(img.ptr());
  EXPECT_EQ(animation->loop_count(), 3u);
  EXPECT_EQ(animation->get_size(), (gool::size{4, 4}));
  auto records = animation->frames();
  ASSERT_EQ(records.length, size_t(3));
  struct expected_frame {
    // A record holds the disposal to carry out before its own frame, so it comes from the frame
    // before: dispose 2 on frame 0 appears as 3 on frame 1, and dispose 1 on frame 1 as 2 on frame
    // 2. Blend is reversed against the file, where 1 means over: that frame is expected with 0 and
    // the others with 1.
    int x, y, disposal_before, blend;
    uint32_t delay;
    // Premultiplied, so the green 0x8000FF00 is expected as 0x80008000.
    uint32_t first_pixel;
  } expected[] = {{0, 0, 0, 1, 100, 0xFFFF0000}, {1, 2, 3, 0, 10, 0x80008000}, {0, 0, 2, 1, 1, 0xFF0000FF}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].x, expected[i].x);
    EXPECT_EQ(records[i].y, expected[i].y);
    EXPECT_EQ(records[i].disposal_before, expected[i].disposal_before);
    EXPECT_EQ(records[i].blend, expected[i].blend);
    EXPECT_EQ(records[i].delay, expected[i].delay);
    EXPECT_EQ(records[i].bmp->pixels()[0], expected[i].first_pixel);
  }
  EXPECT_EQ(records[1].bmp->get_size(), (gool::size{2, 2}));
}

TEST(PngReader, frames_must_lie_within_the_canvas) {
  struct {
    const char* name;
    // A 2 x 2 frame on a 4 x 3 canvas fits up to x = 2 and y = 1. The huge values aim at the
    // arithmetic: 0x7FFFFFFF + 2 overflows a signed int, 0x80000000 turns negative as one, and
    // 0xFFFFFFFF + 2 wraps to 1 in 32 bits, which would look like a fit.
    uint32_t x, y;
    bool valid;
  } cases[] = {
      {"touching the corner", 2, 1, true},
      {"one past the right edge", 3, 0, false},
      {"one past the bottom edge", 0, 2, false},
      {"x at the largest int", 0x7FFFFFFF, 0, false},
      {"x at the smallest int", 0x80000000, 0, false},
      {"y at the largest u32", 0, 0xFFFFFFFF, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<apng_frame> frames(2);
    frames[0].img = solid(4, 3, 0xFFFF0000);
    frames[1].img = solid(2, 2, 0xFF00FF00);
    frames[1].x = c.x, frames[1].y = c.y;
    auto img = decode(make_apng(4, 3, frames, 0));
    EXPECT_EQ(bool(img), c.valid);
    if (!img) continue;
    // Only its address is used; seek_frame and get_current_frame must be given the same one.
    static int owner;
    auto* animation = static_cast<gool::animated_image*>(img.ptr());
    ASSERT_TRUE(animation->seek_frame(1, &owner));
    // Index 11 is the last pixel of the 4 x 3 canvas, which the second frame reaches only if it is
    // placed at (2, 1).
    EXPECT_EQ(animation->get_current_frame(&owner)->pixels()[11], 0xFF00FF00u);
  }
}

TEST(PngReader, a_default_image_outside_the_animation_is_not_a_frame) {
  // Both frames come from fdAT chunks; the red default image is shown only where animation is not.
  std::vector<apng_frame> frames(2);
  frames[0].img = solid(2, 2, 0xFF00FF00);
  frames[1].img = solid(2, 2, 0xFF0000FF);
  rgba_image still = solid(2, 2, 0xFFFF0000);
  auto img = decode(make_apng(2, 2, frames, 0, &still));
  ASSERT_TRUE(img && !img->is_bitmap());
  auto records = static_cast<gool::animated_image*>(img.ptr())->frames();
  ASSERT_EQ(records.length, size_t(2));
  EXPECT_EQ(records[0].bmp->pixels()[0], 0xFF00FF00u);
  EXPECT_EQ(records[1].bmp->pixels()[0], 0xFF0000FFu);
}

TEST(PngReader, apngasm_files) {
  temp_folder dir;
  ASSERT_TRUE(dir.run(magick + " -size 5x3 xc:red f1.png && " + magick + " -size 5x3 xc:lime f2.png"));
  ASSERT_TRUE(dir.run("apngasm anim.png f1.png 1 4 -l2 -z0"));
  auto img = decode(dir.read("anim.png"));
  ASSERT_TRUE(img && !img->is_bitmap());
  auto* animation = static_cast<gool::animated_image*>(img.ptr());
  EXPECT_EQ(animation->loop_count(), 2u);
  auto records = animation->frames();
  ASSERT_EQ(records.length, size_t(2));
  // The command gives a delay of 1/4 second.
  EXPECT_EQ(records[0].delay, 250u);
  // Forcing the alpha bits on both sides leaves only the colour to be compared.
  EXPECT_EQ(records[0].bmp->pixels()[0] | 0xFF000000u, 0xFFFF0000u);
  gool::bitmap& second = *records[1].bmp;
  EXPECT_EQ(second.pixels()[0] | 0xFF000000u, 0xFF00FF00u);
}

// The largest block allocated while `watching`, seen through the sanitizers' hooks.
std::atomic<bool> watching{false};
std::atomic<size_t> largest_block{0};
// Runs inside each allocation of the process, so it must not allocate itself or it would call
// itself again.
void note_block(const volatile void*, size_t size) {
  if (watching && size > largest_block) largest_block = size;
}
void ignore_free(const volatile void*) {}

TEST(PngReader, a_chunk_claiming_more_than_the_file_holds_reserves_nothing) {
  // The weak symbol is null when no sanitizer runtime is linked in, so its address tells whether
  // it can be called.
  if (!__sanitizer_install_malloc_and_free_hooks) GTEST_SKIP() << "needs the sanitizers' allocation hooks";
  // Static, so that repeating the test within one process does not install the hooks a second
  // time.
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(note_block, ignore_free) != 0;
  ASSERT_TRUE(hooked);
  // After the image data, in place of IEND: a tEXt chunk that declares 1.2 GB and holds 9 bytes.
  byte_vector file = make_png(solid(2, 2, 0xFF112233));
  // An IEND chunk is 12 bytes: length, type and CRC of 4 bytes each, with no data.
  file.resize(file.size() - 12);
  put_u32(file, 0x4D410000);
  // The explicit length of 13 keeps the zero byte after Title, where a plain C string would end.
  for (char c : std::string("tEXtTitle\0abc", 13)) file.push_back(uint8_t(c));
  largest_block = 0;
  // Switched on around the decode alone, so that building the file and reporting results are not
  // measured.
  watching = true;
  auto img = decode(file);
  watching = false;
  EXPECT_FALSE(img);
  // One megabyte is ample for a 2 x 2 image and far below the size the chunk claims.
  EXPECT_LT(largest_block.load(), size_t(1) << 20);
}

TEST(PngReader, damaged_and_enormous_files_give_null) {
  byte_vector good = make_png(solid(3, 3, 0xFF112233));
  // Shows that the intact file decodes, so the failures below come from the damage.
  ASSERT_TRUE(decode(good));
  byte_vector truncated(good.begin(), good.begin() + good.size() / 2);
  byte_vector enormous = good;
  // IHDR declares 20000 x 20000 (4e8 pixels) with its CRC recomputed.
  byte_vector header = header_data(20000, 20000);
  // An IHDR chunk has a fixed size of 8 + 13 + 4 = 25 bytes, so the new one replaces the old
  // exactly, right after the 8-byte signature, and the chunks behind it stay in place.
  byte_vector chunk;
  put_chunk(chunk, "IHDR", header);
  std::copy(chunk.begin(), chunk.end(), enormous.begin() + 8);
  std::vector<apng_frame> frames(1);
  frames[0].img = solid(1000, 1000, 0xFF000000);
  byte_vector many_frames = make_apng(1000, 1000, frames, 0);
  // acTL declares 2^20 frames of 10^6 pixels.
  const size_t actl_at = 8 + 25;
  // Skips the length and type to the second byte of the big endian frame count. That byte counts
  // in units of 2^16, so 0x10 stands for 2^20.
  many_frames[actl_at + 8 + 1] = 0x10;
  // The CRC covers the 4-byte type and the 8 data bytes but not the length. It is stored big
  // endian behind them, at 4 + 4 + 8 = 16. With the old CRC the chunk could be refused for its
  // checksum, and the test would say nothing about the size.
  uint32_t crc = uint32_t(crc32(0, many_frames.data() + actl_at + 4, 12));
  for (int i = 0; i < 4; ++i) many_frames[actl_at + 16 + i] = uint8_t(crc >> (24 - 8 * i));
  const std::pair<const char*, byte_vector> cases[] = {
      {"truncated", truncated}, {"enormous header", enormous}, {"frames times canvas", many_frames}};
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(decode(bytes));
  }
}

}  // namespace
