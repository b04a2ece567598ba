// The video frame converters: reference colours of every format, the planar layouts (YV12
// against IYUV, odd sizes), short sources, row conversion with strides around a row, and, where
// the encoder tool is installed, whole test-pattern frames against its own BGRA conversion.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gool/bitmap.h"
#include "gool/video_converters.h"
#include "image_fixtures.h"

namespace gool {
namespace {

using bytes_v = std::vector<uint8_t>;
using words_v = std::vector<argb>;
// Marks words that a conversion has not written. The tests count and compare on it, so no tested
// frame may convert to this value.
constexpr argb guard = 0xEEEEEEEE;

// Converts into width x height words followed by two guard words; what it returned in `ok`.
words_v convert(int code, int w, int h, const bytes_v& frame, bool* ok = nullptr) {
  tool::handle<color_space_converter> c = make_color_space_converter(code, size{w, h});
  words_v out(size_t(w) * size_t(h) + 2, guard);
  // The destination slice ends before the two guard words, so a converter that writes past its
  // slice changes them and the comparison with the expected words fails.
  bool done = c->to_bitmap(tool::bytes(frame.data(), frame.size()), {out.data(), size_t(w) * size_t(h)});
  if (ok) *ok = done;
  return out;
}

struct yuv {
  uint8_t y, u, v;
};

// A w x h frame of one colour in a YUV format, laid out as encoders write it (chroma rounded up).
bytes_v uniform_frame(int code, int w, int h, yuv c) {
  // Chroma counts one sample for each 2 x 2 block, partial blocks included: 3 x 3 has 9 luma bytes
  // and 2 * 2 = 4 bytes in each chroma plane, 17 in all.
  size_t luma = size_t(w) * h, chroma = size_t((w + 1) / 2) * ((h + 1) / 2);
  bytes_v f(luma, c.y);
  // Packed format with no separate luma plane, so the luma bytes are dropped. Two pixels share a
  // group of four bytes, and an odd width still ends in a whole group: 3 pixels take 2 groups, 8
  // bytes a row.
  if (code == color_space_yuy2) {
    f.clear();
    for (int r = 0; r < h; ++r)
      for (int g = 0; g < (w + 1) / 2; ++g) f.insert(f.end(), {c.y, c.u, c.y, c.v});
  } else if (code == color_space_nv12) {
    // One plane of interleaved pairs, U before V, in place of two planes.
    for (size_t i = 0; i < chroma; ++i) f.insert(f.end(), {c.u, c.v});
  } else {
    // The two planar formats differ in the order of their chroma planes alone: YV12 stores V
    // first, IYUV stores U first.
    bool yv12 = code == color_space_yv12;
    f.insert(f.end(), chroma, yv12 ? c.v : c.u);
    f.insert(f.end(), chroma, yv12 ? c.u : c.v);
  }
  return f;
}

TEST(VideoConverters, YuvReferenceColoursInEveryFormat) {
  // Video-range BT.601: luma 16 is black, 235 white (254 after the fixed-point factors), 255 and
  // every chroma extreme clamped.
  struct {
    yuv in;
    argb expected;
  } colours[] = {
      {{16, 128, 128}, make_argb(0, 0, 0)},       {{235, 128, 128}, make_argb(254, 254, 254)},
      {{255, 128, 128}, make_argb(255, 255, 255)}, {{16, 255, 0}, make_argb(0, 54, 255)},
      {{235, 0, 255}, make_argb(255, 201, 0)},    {{0, 0, 0}, make_argb(0, 135, 0)},
      {{255, 255, 255}, make_argb(255, 125, 255)},
  };
  // The 3 x 3 size exercises the last column and row, where a chroma sample covers fewer than four
  // pixels.
  for (int code : {color_space_yv12, color_space_iyuv, color_space_nv12, color_space_yuy2})
    for (auto& c : colours)
      for (size s : {size{2, 2}, size{3, 3}}) {
        SCOPED_TRACE(::testing::Message() << "code " << code << " yuv " << int(c.in.y) << "," << int(c.in.u) << ","
                                        << int(c.in.v) << " size " << s.width << "x" << s.height);
        bool ok = false;
        words_v out = convert(code, s.width, s.height, uniform_frame(code, s.width, s.height, c.in), &ok);
        EXPECT_TRUE(ok);
        // The expected words include the guards, so a single comparison checks the colours and
        // that nothing was written behind the frame.
        words_v expected(size_t(s.width) * s.height, c.expected);
        expected.insert(expected.end(), {guard, guard});
        EXPECT_EQ(out, expected);
      }
}

// The 16-bit formats are little-endian words whose fields move to the high bits of a channel with
// zeros below: bytes 00 7C make 0x7C00, red 31, and 31 << 3 = 0xF8; the 6-bit green of 565 gives
// 63 << 2 = 0xFC. The 32-bit rows keep the fourth byte as alpha; bgr32 exchanges the first and
// third. Codes outside the known formats behave like the copying one.
TEST(VideoConverters, PackedRgbAndCopies) {
  struct {
    const char* name;
    int code;
    bytes_v frame;  // two pixels
    argb first, second;
  } cases[] = {
      {"rgb24", color_space_rgb24, {0x11, 0x22, 0x33, 0xFF, 0x00, 0x80}, make_argb(0x11, 0x22, 0x33),
       make_argb(0xFF, 0x00, 0x80)},
      {"rgb555 red, green", color_space_rgb555, {0x00, 0x7C, 0xE0, 0x03}, make_argb(0xF8, 0, 0), make_argb(0, 0xF8, 0)},
      {"rgb555 blue, unused bit", color_space_rgb555, {0x1F, 0x00, 0x00, 0x80}, make_argb(0, 0, 0xF8), make_argb(0, 0, 0)},
      {"rgb565 red, green", color_space_rgb565, {0x00, 0xF8, 0xE0, 0x07}, make_argb(0xF8, 0, 0), make_argb(0, 0xFC, 0)},
      {"rgb565 blue, white", color_space_rgb565, {0x1F, 0x00, 0xFF, 0xFF}, make_argb(0, 0, 0xF8),
       make_argb(0xF8, 0xFC, 0xF8)},
      {"rgb32 copies", color_space_rgb32, {1, 2, 3, 4, 5, 6, 7, 8}, 0x04030201, 0x08070605},
      {"bgr32 reorders", color_space_bgr32, {1, 2, 3, 4, 5, 6, 7, 8}, 0x04010203, 0x08050607},
      {"code 0 copies", color_space_copy, {1, 2, 3, 4, 5, 6, 7, 8}, 0x04030201, 0x08070605},
      {"unknown code copies", 77, {1, 2, 3, 4, 5, 6, 7, 8}, 0x04030201, 0x08070605},
      {"negative code copies", -1, {1, 2, 3, 4, 5, 6, 7, 8}, 0x04030201, 0x08070605},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(convert(c.code, 2, 1, c.frame), (words_v{c.first, c.second, guard, guard}));
  }
}

TEST(VideoConverters, PixelSizesAndCompatibility) {
  // The codes are spelled as numbers, so renumbering the enumerators fails here. Zero bytes per
  // pixel stands for a format that has no packed row; the test-pattern test below relies on this
  // to choose between converting rows and whole frames.
  struct {
    int code;
    int bytes_per_pixel;
    bool compatible;
  } cases[] = {{0, 0, false}, {1, 0, false}, {2, 0, false}, {3, 0, false}, {4, 2, false}, {5, 3, false},
               {6, 2, false}, {7, 2, false}, {8, 4, true},  {9, 4, true},  {10, 0, false}};
  for (auto& c : cases) {
    tool::handle<color_space_converter> conv = make_color_space_converter(c.code, size{4, 4});
    EXPECT_EQ(conv->bytes_per_pixel(), c.bytes_per_pixel) << "code " << c.code;
    EXPECT_EQ(conv->is_pixel_compatible(), c.compatible) << "code " << c.code;
  }
}

bytes_v pattern(size_t n) {
  bytes_v f(n);
  // Neighbouring bytes differ, and the extra step of 11 after each 8 bytes keeps rows and planes
  // from looking alike: byte 1 is 37, byte 7 is 259 - 256 = 3, byte 8 is 296 + 11 - 256 = 51.
  for (size_t i = 0; i < n; ++i) f[i] = uint8_t(i * 37 + (i >> 3) * 11);
  return f;
}

TEST(VideoConverters, Yv12IsIyuvWithTheChromaPlanesExchanged) {
  for (size s : {size{4, 2}, size{5, 3}}) {
    // For 5 x 3 this gives 15 luma bytes and 3 * 2 = 6 in each chroma plane, so the planes start
    // at 15 and 21 of 27 bytes.
    size_t luma = size_t(s.width) * s.height, chroma = size_t((s.width + 1) / 2) * ((s.height + 1) / 2);
    bytes_v frame = pattern(luma + 2 * chroma);
    bytes_v swapped(frame.begin(), frame.begin() + luma);
    swapped.insert(swapped.end(), frame.begin() + luma + chroma, frame.end());
    swapped.insert(swapped.end(), frame.begin() + luma, frame.begin() + luma + chroma);
    words_v yv12 = convert(color_space_yv12, s.width, s.height, frame);
    EXPECT_EQ(yv12, convert(color_space_iyuv, s.width, s.height, swapped));
    // Guards the check above: if the unswapped frame gave the same pixels, equality would prove
    // nothing about the order of the planes.
    EXPECT_NE(yv12, convert(color_space_iyuv, s.width, s.height, frame));
  }
}

// Planar frames are refused whole when a byte is missing, while packed ones convert the complete
// groups that are there and still answer true. A 4 x 2 IYUV frame needs 8 + 2 + 2 = 12 bytes, so
// 11 write nothing. A 3 x 2 YUY2 frame cut to 12 bytes has 8 for the first row, 3 pixels, and one
// group for the second, 2 pixels: 5 written.
TEST(VideoConverters, ShortSources) {
  struct {
    const char* name;
    int code, w, h;
    size_t length;
    bool ok;
    size_t written;  // pixels from the top
  } cases[] = {
      {"iyuv one byte short", color_space_iyuv, 4, 2, 11, false, 0},
      {"iyuv whole", color_space_iyuv, 4, 2, 12, true, 8},
      {"yv12 odd size one byte short", color_space_yv12, 5, 3, 15 + 12 - 1, false, 0},
      {"nv12 luma only", color_space_nv12, 4, 4, 16, false, 0},
      {"nv12 empty", color_space_nv12, 4, 4, 0, false, 0},
      {"yuy2 a group and a half", color_space_yuy2, 4, 2, 6, true, 2},
      {"yuy2 odd width, second row cut", color_space_yuy2, 3, 2, 8 + 4, true, 5},
      {"rgb24 two pixels and a byte", color_space_rgb24, 4, 1, 7, true, 2},
      {"rgb565 three bytes", color_space_rgb565, 4, 1, 3, true, 1},
      {"rgb32 empty", color_space_rgb32, 2, 1, 0, true, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool ok = false;
    words_v out = convert(c.code, c.w, c.h, pattern(c.length), &ok);
    EXPECT_EQ(ok, c.ok);
    // Counts up to the first untouched word; the loop after it then requires the rest to be
    // untouched, so a gap in the output or a write behind it is caught.
    size_t written = 0;
    while (written < out.size() && out[written] != guard) ++written;
    EXPECT_EQ(written, c.written);
    for (size_t i = written; i < out.size(); ++i) EXPECT_EQ(out[i], guard) << "pixel " << i;
  }
}

TEST(VideoConverters, PlanarFramesRefuseAShortDestination) {
  tool::handle<color_space_converter> c = make_color_space_converter(color_space_nv12, size{4, 2});
  bytes_v frame = pattern(12);
  // One word less than the 8 pixels of the frame, with a complete source, so the destination is
  // the sole reason to refuse. The words must stay as they were: the refusal comes before the
  // first write.
  words_v out(7, guard);
  EXPECT_FALSE(c->to_bitmap(tool::bytes(frame.data(), frame.size()), {out.data(), out.size()}));
  EXPECT_EQ(out, words_v(7, guard));
}

// Returns a copy, so the pixels can be compared as a vector.
words_v frame_pixels(bitmap& b) { return words_v(b.pixels().begin(), b.pixels().end()); }

TEST(VideoConverters, RowsWithStridesAroundARow) {
  // 3 x 2 RGB24: a row is 9 bytes; padding bytes between rows are skipped.
  bytes_v tight = pattern(18);
  // A stride has to hold at least one row, here 3 * 3 = 9 bytes, and need not be a multiple of the
  // pixel size. The planar and copying converters are refused even with a stride that fits: 12 is
  // a full row of three 4-byte pixels.
  struct {
    const char* name;
    int code;
    int stride;
    bool ok;
  } cases[] = {
      {"stride a byte short", color_space_rgb24, 8, false},  {"stride a row", color_space_rgb24, 9, true},
      {"stride a row and a byte", color_space_rgb24, 10, true}, {"stride of a row and a half", color_space_rgb24, 14, true},
      {"zero stride", color_space_rgb24, 0, false},          {"negative stride", color_space_rgb24, -9, false},
      {"planar format", color_space_iyuv, 9, false},          {"copying base", color_space_copy, 12, false},
  };
  words_v whole(convert(color_space_rgb24, 3, 2, tight));
  // Drops the two guard words that convert appends, leaving the 6 pixels.
  whole.resize(6);
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    bytes_v strided;
    for (int r = 0; r < 2; ++r) {
      strided.insert(strided.end(), tight.begin() + r * 9, tight.begin() + r * 9 + 9);
      // Padding is added for strides above 9, and a stride of 14 gets 5 bytes after each row. If
      // the conversion read the filler as colour, the pixels would differ from the tight frame.
      // The refused strides get the tight bytes, since no layout fits them.
      if (c.stride > 9) strided.insert(strided.end(), size_t(c.stride - 9), 0xAB);
    }
    tool::handle<bitmap> b(new bitmap(size{3, 2}, false, true));
    // The generation must change on success and stay the same on refusal.
    uint32_t before = b->get_generation();
    tool::handle<color_space_converter> conv = make_color_space_converter(c.code, size{3, 2});
    EXPECT_EQ(b->convert_rows(tool::bytes(strided.data(), strided.size()), c.stride, *conv), c.ok);
    EXPECT_EQ(b->get_generation() != before, c.ok);
    // A refused conversion leaves the opaque black that the new bitmap started with.
    EXPECT_EQ(frame_pixels(*b), c.ok ? whole : words_v(6, 0xFF000000));
  }
}

TEST(VideoConverters, RowsOfAnOddWidthFourTwoTwoFrameAndAShortSource) {
  // 3 pixels a row take two groups (8 bytes); the last row is cut after its first group.
  bytes_v frame = uniform_frame(color_space_yuy2, 3, 2, {235, 128, 128});
  // The full frame has 2 rows of 8 bytes; 12 keep the first row and one group of the second.
  frame.resize(12);
  tool::handle<bitmap> b(new bitmap(size{3, 2}, false, true));
  tool::handle<color_space_converter> conv = make_color_space_converter(color_space_yuy2, size{3, 2});
  ASSERT_TRUE(b->convert_rows(tool::bytes(frame.data(), frame.size()), 8, *conv));
  argb white = make_argb(254, 254, 254), black = 0xFF000000;
  // The call above succeeds in spite of the short source: the cut row gets the 2 pixels of its one
  // group, and its third pixel keeps the black of the new bitmap.
  EXPECT_EQ(frame_pixels(*b), (words_v{white, white, white, white, white, black}));
}

// An odd-size frame laid out as encoders write it is the even frame one larger with the last
// luma column and row left out and the chroma kept: it converts to that frame's pixels.
TEST(VideoConverters, OddSizesConvertAsTheEvenFrameAroundThem) {
  const int w = 5, h = 3;
  for (int code : {color_space_yv12, color_space_iyuv, color_space_nv12, color_space_yuy2}) {
    SCOPED_TRACE(::testing::Message() << "code " << code);
    bool yuy2 = code == color_space_yuy2;
    // The surrounding frame is 6 x 4: 24 luma bytes and two chroma planes of 3 * 2 = 6, or for
    // YUY2 four rows of 3 groups, 12 bytes each.
    bytes_v even = pattern(yuy2 ? 12 * 4 : 24 + 12), odd;
    if (yuy2) {
      // Five pixels need the same 3 groups as six, so the rows stay as they are and just the
      // fourth is left out.
      odd.assign(even.begin(), even.begin() + 12 * 3);
    } else {
      // Takes 5 of the 6 luma bytes from each of the first 3 rows. The chroma is then appended
      // unchanged, because 5 x 3 rounds up to the same 3 x 2 samples.
      for (int r = 0; r < h; ++r) odd.insert(odd.end(), even.begin() + r * 6, even.begin() + r * 6 + w);
      odd.insert(odd.end(), even.begin() + 24, even.end());
    }
    words_v whole = convert(code, w + 1, h + 1, even), expected;
    // Crops the converted pixels in the same way, with a source row of 6 words.
    for (int r = 0; r < h; ++r) expected.insert(expected.end(), whole.begin() + r * 6, whole.begin() + r * 6 + w);
    expected.insert(expected.end(), {guard, guard});
    bool ok = false;
    EXPECT_EQ(convert(code, w, h, odd, &ok), expected);
    EXPECT_TRUE(ok);
  }
}

// Test-pattern frames against the encoder tool's BGRA conversion of the same samples, which
// differs by its rounding, and by its 5- and 6-bit expansion, which repeats the high bits where
// the converters leave zeros. Its own NV12 path interpolates chroma, so NV12 is held to its
// conversion of the 4:2:0 frame that it rearranges into NV12.
TEST(VideoConverters, TestPatternFramesMatchTheEncoderToolsConversion) {
  const std::string ffmpeg = "/usr/bin/ffmpeg";
  if (!std::filesystem::exists(ffmpeg)) GTEST_SKIP() << "no " << ffmpeg;
  struct {
    const char* pix_fmt;
    int code;
    // Largest allowed difference in a byte. The 7 of the 16-bit formats comes from the low bits: a
    // full 5-bit channel is 31 << 3 = 248 here and 255 in the tool's output.
    int tolerance;
  } cases[] = {
      {"yuv420p", color_space_iyuv, 3}, {"nv12", color_space_nv12, 3},        {"yuyv422", color_space_yuy2, 3},
      {"rgb24", color_space_rgb24, 0},  {"rgb555le", color_space_rgb555, 7}, {"rgb565le", color_space_rgb565, 7},
      {"bgr0", color_space_rgb32, 0},
  };
  image_test::temp_folder dir;
  const int w = 320, h = 240;
  const std::string raw = " -f rawvideo -s 320x240 -pix_fmt ";
  for (auto& c : cases) {
    SCOPED_TRACE(c.pix_fmt);
    // The format that the reference conversion starts from; it differs from the tested one for
    // NV12 alone.
    std::string fmt = c.pix_fmt, shown = fmt == "nv12" ? "yuv420p" : fmt;
    // Three runs chained with &&, so a failure in one fails the assertion: the first writes the
    // test pattern as shown.raw, the second rearranges it into the tested format, and the third
    // converts the same shown.raw into the BGRA reference.
    ASSERT_TRUE(dir.run(ffmpeg + " -v error -y -f lavfi -i testsrc2=s=320x240 -frames:v 1" + raw + shown + " shown.raw && " +
                        ffmpeg + " -v error -y" + raw + shown + " -i shown.raw" + raw + fmt + " frame.raw && " + ffmpeg +
                        " -v error -y" + raw + shown + " -i shown.raw -f rawvideo -pix_fmt bgra frame.bgra"));
    bytes_v frame = dir.read("frame.raw"), oracle = dir.read("frame.bgra");
    ASSERT_EQ(oracle.size(), size_t(w) * h * 4);
    tool::handle<bitmap> b(new bitmap(size{w, h}, false, true));
    tool::handle<color_space_converter> conv = make_color_space_converter(c.code, size{w, h});
    // Packed formats go through the row conversion with a stride taken from the file size, such as
    // 320 * 3 = 960 for RGB24. Planar ones have no row of their own and take the whole frame at
    // once.
    if (conv->bytes_per_pixel()) {
      ASSERT_TRUE(b->convert_rows(tool::bytes(frame.data(), frame.size()), int(frame.size()) / h, *conv));
    } else {
      ASSERT_TRUE(conv->to_bitmap(tool::bytes(frame.data(), frame.size()), b->pixels_for_write()));
    }
    tool::slice<argb> px = b->pixels();
    int worst = 0;
    // Byte k of a pixel word, counted from the lowest, is blue, green, red, alpha, the order of
    // the bytes in a BGRA file, so alpha is compared as well.
    for (size_t i = 0; i < px.length; ++i)
      for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(int(px[i] >> (8 * k) & 0xFF) - int(oracle[4 * i + k])));
    EXPECT_LE(worst, c.tolerance);
  }
}

}  // namespace
}  // namespace gool
