// The GIF decoder: file structure and extensions on files built here, frame records of
// animations, and every pixel of files written by ImageMagick and gifsicle compared with
// ImageMagick's own decoding.
#include "gool/gif_decoder.h"

#include <gtest/gtest.h>

#include "gif_builder.h"
#include "gool/animated_image.h"
#include "gool/bitmap.h"
#include "image_fixtures.h"

namespace {

using gif_test::builder;
using tool::handle;

// Decodes and also checks that the returned flag matches the handle, so callers need only test the
// handle. It is null on failure and must be tested before use.
handle<gool::animated_image> decode_gif(tool::bytes data) {
  handle<gool::animated_image> out;
  bool ok = gool::gif::decode(data, out);
  EXPECT_EQ(ok, bool(out)) << "the result and the image agree";
  return out;
}

// The reference points into a bitmap held by the image, so the image handle must outlive it.
gool::bitmap& frame_bitmap(gool::animated_image& img, size_t i) { return *img.frames()[i].bmp; }

// Pixels are stored row after row with no padding, so the row step is the width. Nothing checks x
// and y here.
gool::argb pixel(gool::bitmap& bmp, int x, int y) { return bmp.pixels()[size_t(y) * bmp.width() + x]; }

const std::vector<uint32_t> four_colours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// A damaged or oversized file must give no image at all, not a partial one: in the second-frame
// case the first frame is good and is still dropped.
TEST(GifDecoder, FilesThatGiveNoImage) {
  // Index 4 is the first one past a table of four colours. Files using it need a minimum code size
  // of 3, because at size 2 the value 4 is the clear code.
  std::vector<uint8_t> index_4 = {0, 1, 2, 4};
  struct a_case {
    const char* name;
    gif_test::byte_vector data;
  };
  // Works on its own copy of the bytes. The cut must not exceed the size, or the unsigned
  // subtraction wraps round.
  auto truncated = [](gif_test::byte_vector v, size_t cut) {
    v.resize(v.size() - cut);
    return v;
  };
  // The size limits are tried with tiny files, since only the declared sizes matter: 65535 * 8192
  // is 536,862,720 pixels, about twice 2^28. Cutting 3 bytes from the image data removes the block
  // terminator and two data bytes, so the sub-block's length byte promises more than is left.
  a_case cases[] = {
      {"signature only", {'G', 'I', 'F', '8', '9', 'a'}},
      {"screen and trailer", builder().screen(4, 4).trailer().out},
      {"unknown version", builder().screen(4, 4, {}, "88a").image(0, 0, 1, 1, {0}).trailer().out},
      {"cut global table", truncated(builder().screen(4, 4, four_colours).out, 2)},
      {"index equal to the colour count", builder().screen(2, 2, four_colours).image(0, 0, 2, 2, index_4, {}, false, 3).trailer().out},
      {"frame past the screen", builder().screen(4, 4, four_colours).image(4, 0, 2, 2, {0, 0, 0, 0}).trailer().out},
      {"frame of width 0", builder().screen(4, 4, four_colours).image(0, 0, 0, 2, {}).trailer().out},
      {"descriptor cut", truncated(builder().screen(4, 4, four_colours).descriptor(0, 0, 2, 2).out, 3)},
      {"data cut inside a sub-block", truncated(builder().screen(4, 4, four_colours).image(0, 0, 4, 4, std::vector<uint8_t>(16, 1)).out, 3)},
      {"second frame fails", builder().screen(2, 2, four_colours).image(0, 0, 2, 2, {0, 1, 2, 3}).image(0, 0, 2, 2, index_4, {}, false, 3).trailer().out},
      {"screen of 2^32 pixels", builder().screen(65535, 65535, four_colours).image(0, 0, 1, 1, {1}).trailer().out},
      {"stored frame over 2^28 pixels", builder().screen(4, 4, four_colours).image(0, 0, 65535, 8192, {1}).trailer().out},
  };
  for (const a_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(decode_gif(tool::bytes(c.data.data(), c.data.size())));
  }
}

TEST(GifDecoder, PalettesAndTransparency) {
  // No global table and no local one: the default palette. Its entry 1 is grey 248, entry 2
  // red 248 only, entry 251 green 4 only.
  builder defaults;
  defaults.screen(4, 1);
  // Byte 10 is the packed field, after 6 bytes of signature and version and two 16-bit sizes. The
  // value 7 means 2 << 7 = 256 entries, with the table-present bit 0x80 left clear.
  defaults.out[10] = 7;  // no table, but its size field says 256 colours for the index checks
  defaults.image(0, 0, 4, 1, {0, 1, 2, 251}, {}, false, 8).trailer();
  auto img = decode_gif(defaults.bytes());
  ASSERT_TRUE(img);
  gool::bitmap& d = frame_bitmap(*img, 0);
  EXPECT_FALSE(d.has_alpha());
  EXPECT_EQ(pixel(d, 0, 0), 0xFF000000u);
  EXPECT_EQ(pixel(d, 1, 0), 0xFFF8F8F8u);
  EXPECT_EQ(pixel(d, 2, 0), 0xFFF80000u);
  EXPECT_EQ(pixel(d, 3, 0), 0xFF000400u);

  // A local table wins over the global one; the transparent index gives clear pixels.
  builder local;
  // The graphic control has to come before the image it applies to. Here it makes index 1
  // transparent.
  local.screen(3, 1, four_colours).control(0, 0, 1).image(0, 0, 3, 1, {0, 1, 2}, {0x102030, 0x405060, 0x708090, 0}).trailer();
  img = decode_gif(local.bytes());
  ASSERT_TRUE(img);
  gool::bitmap& l = frame_bitmap(*img, 0);
  EXPECT_TRUE(l.has_alpha());
  EXPECT_EQ(pixel(l, 0, 0), 0xFF102030u);
  // A transparent pixel is zero in every channel; the table's 0x405060 does not remain under alpha
  // 0.
  EXPECT_EQ(pixel(l, 1, 0), 0x00000000u);
  EXPECT_EQ(pixel(l, 2, 0), 0xFF708090u);
}

// Each record carries the disposal of the frame before it. Frame 1 therefore shows frame 0's value
// 2, frame 2 shows 0 because frame 1 had no control block, and the last frame's own 3 appears
// nowhere.
TEST(GifDecoder, FrameRecords) {
  builder b;
  b.screen(6, 5, four_colours).netscape(3);
  b.control(2, 7).image(0, 0, 6, 5, std::vector<uint8_t>(30, 1));
  b.extension(0xFE, "a comment");
  // The first frame's control block does not carry over to this one, so its delay and disposal
  // fall back to defaults.
  b.image(1, 2, 2, 2, {2, 2, 2, 2});  // no graphic control
  b.control(3, 0).image(4, 4, 2, 1, {3, 3});
  b.trailer();
  auto img = decode_gif(b.bytes());
  ASSERT_TRUE(img);
  EXPECT_EQ(img->get_size(), (gool::size{6, 5}));
  EXPECT_EQ(img->loop_count(), 3u);
  struct expected_frame {
    int x, y, width, height, disposal_before;
    uint32_t delay;
  };
  expected_frame expected[] = {
      {0, 0, 6, 5, 0, 70},
      {1, 2, 2, 2, 2, 0xFFFFFFF6u},  // delay -1 times 10, read as unsigned
      {4, 4, 2, 1, 0, 100},          // delay 0 means 10 hundredths
  };
  // Stops the test here on a wrong count, since the loop below indexes three frames.
  ASSERT_EQ(img->frames().length, 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& f = img->frames()[i];
    EXPECT_EQ(f.x, expected[i].x);
    EXPECT_EQ(f.y, expected[i].y);
    EXPECT_EQ(f.bmp->get_size(), (gool::size{expected[i].width, expected[i].height}));
    EXPECT_EQ(f.disposal_before, expected[i].disposal_before);
    EXPECT_EQ(f.delay, expected[i].delay);
    EXPECT_EQ(f.blend, 0);
  }
}

TEST(GifDecoder, EndingsAndLoopCounts) {
  // Builder calls change the object they are called on, so each case starts from a newly built
  // body.
  auto body = [] {
    builder b;
    b.screen(2, 1, four_colours).netscape(3).image(0, 0, 2, 1, {1, 2});
    return b;
  };
  struct a_case {
    const char* name;
    builder file;
    uint32_t loops;
    size_t frames;
  };
  // A file that simply stops where the next block should start keeps its frame but loses the loop
  // count, giving 0 instead of 3. A lone introducer byte keeps both. An unknown extension ends
  // reading without an error, so the image after it is not counted, while plain text and foreign
  // application blocks are skipped.
  a_case cases[] = {
      {"trailer", body().trailer(), 3, 1},
      {"cut before the trailer", body(), 0, 1},
      {"introducer as the last byte", body().raw({0x21}), 3, 1},
      {"unknown extension ends the file", body().extension(0x99, "x").image(0, 0, 2, 1, {1, 1}).trailer(), 3, 1},
      {"plain text skipped", body().extension(0x01, "text").image(0, 0, 2, 1, {1, 1}).trailer(), 3, 2},
      {"other application block", body().extension(0xFF, "XMP DataXMP").image(0, 0, 2, 1, {1, 1}).trailer(), 3, 2},
  };
  for (const a_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto img = decode_gif(c.file.bytes());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->loop_count(), c.loops);
    EXPECT_EQ(img->frames().length, c.frames);
  }
}

TEST(GifDecoder, PlainTextResetsTheGraphicControl) {
  builder b;
  // The control block makes index 1 transparent, but the plain text block uses it up. The image
  // then shows index 1 as opaque red.
  b.screen(2, 1, four_colours).control(0, 0, 1).extension(0x01, "text").image(0, 0, 2, 1, {1, 2}).trailer();
  auto img = decode_gif(b.bytes());
  ASSERT_TRUE(img);
  EXPECT_FALSE(frame_bitmap(*img, 0).has_alpha());
  EXPECT_EQ(pixel(frame_bitmap(*img, 0), 0, 0), 0xFFFF0000u);
}

TEST(GifDecoder, FramesCutToTheScreen) {
  // A 10 x 2 frame at left 95 on a 100-pixel screen keeps the left 5 columns of each row.
  std::vector<uint8_t> rows;
  // The first three columns hold 1 in row 0 and 2 in row 1, so a decoder reading the wrong row
  // would show green instead of red.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 10; ++x) rows.push_back(uint8_t(x < 3 ? 1 + y : 3));
  builder b;
  b.screen(100, 1, four_colours).image(95, 0, 10, 2, rows).trailer();
  auto img = decode_gif(b.bytes());
  ASSERT_TRUE(img);
  gool::bitmap& f = frame_bitmap(*img, 0);
  // 100 - 95 leaves 5 columns, and a screen 1 pixel high leaves only the first row.
  ASSERT_EQ(f.get_size(), (gool::size{5, 1}));
  EXPECT_EQ(img->frames()[0].x, 95);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(pixel(f, x, 0), x < 3 ? 0xFFFF0000u : 0xFF0000FFu) << x;
}

TEST(GifDecoder, InterlacedRows) {
  struct a_case {
    int height;
    // Position is the row's place in the stream, value its place in the image. The passes take
    // every 8th row from 0, every 8th from 4, every 4th from 2 and every 2nd from 1; for height 10
    // that is 0 8, 4, 2 6, then 1 3 5 7 9.
    std::vector<int> stream_to_image;
  };
  a_case cases[] = {{1, {0}}, {2, {0, 1}}, {4, {0, 2, 1, 3}}, {10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}}};
  for (const a_case& c : cases) {
    SCOPED_TRACE(c.height);
    std::vector<uint32_t> colours;
    std::vector<uint8_t> indices;
    for (int r = 0; r < c.height; ++r) {
      // Every stream row gets its own grey, so a misplaced row shows up as a wrong colour.
      colours.push_back(0x010101u * uint32_t(r + 1));
      indices.insert(indices.end(), {uint8_t(r), uint8_t(r)});
    }
    builder b;
    // Indices reach 9, which needs 4 bits, hence the minimum code size of 4.
    b.screen(2, c.height, colours).image(0, 0, 2, c.height, indices, {}, true, 4).trailer();
    auto img = decode_gif(b.bytes());
    ASSERT_TRUE(img);
    for (int r = 0; r < c.height; ++r)
      EXPECT_EQ(pixel(frame_bitmap(*img, 0), 1, c.stream_to_image[r]), 0xFF000000u | colours[r]) << "stream row " << r;
  }
}

TEST(GifDecoder, DataEndingBeforeTheCodeSizeGivesIndexZero) {
  builder b;
  // The file ends right after a complete descriptor. Unlike a descriptor cut short, this still
  // gives a frame, filled with colour 0.
  b.screen(3, 2, four_colours).descriptor(0, 0, 3, 2);
  auto img = decode_gif(b.bytes());
  ASSERT_TRUE(img);
  gool::bitmap& f = frame_bitmap(*img, 0);
  for (gool::argb p : f.pixels()) EXPECT_EQ(p, 0xFF000000u);
}

// Every pixel of a noisy 250-colour image (so that the encoder's table fills and clears),
// plain and interlaced, against ImageMagick's decoding; and gifsicle's animation records.
TEST(GifDecoder, FilesWrittenByTheTools) {
  // Needs ImageMagick and gifsicle; a command that fails stops the test.
  image_test::temp_folder dir;
  ASSERT_TRUE(dir.run(image_test::magick +
                      " \\( -size 160x90 -seed 3 xc: +noise Random -colors 250 -write n.gif +delete \\)"
                      " n.gif -depth 8 rgba:n.raw"));
  ASSERT_TRUE(dir.run("gifsicle --interlace n.gif -o ni.gif"));
  ASSERT_TRUE(dir.run("gifsicle --crop 0,0+8x8 n.gif -o f1.gif && gifsicle --crop 0,0+4x4 n.gif -o f2.gif"));
  ASSERT_TRUE(dir.run("gifsicle --loopcount=2 --disposal=background --delay=20 f1.gif --disposal=previous "
                      "--delay=5 --position=2,3 --transparent=0 f2.gif -o anim.gif"));
  image_test::byte_vector raw = dir.read("n.raw");
  ASSERT_EQ(raw.size(), 160u * 90 * 4);
  for (const char* name : {"n.gif", "ni.gif"}) {
    SCOPED_TRACE(name);
    image_test::byte_vector file = dir.read(name);
    auto img = decode_gif(image_test::as_bytes(file));
    ASSERT_TRUE(img);
    gool::bitmap& f = frame_bitmap(*img, 0);
    ASSERT_EQ(f.get_size(), (gool::size{160, 90}));
    // Counting mismatches gives one number on failure instead of up to 14,400 separate messages.
    size_t differences = 0;
    for (size_t i = 0; i < 160 * 90; ++i) {
      const uint8_t* p = &raw[4 * i];
      differences += f.pixels()[i] != gool::make_argb(p[0], p[1], p[2], p[3]);
    }
    EXPECT_EQ(differences, 0u);
  }
  image_test::byte_vector file = dir.read("anim.gif");
  auto img = decode_gif(image_test::as_bytes(file));
  ASSERT_TRUE(img);
  EXPECT_EQ(img->loop_count(), 2u);
  ASSERT_EQ(img->frames().length, 2u);
  const auto& second = img->frames()[1];
  EXPECT_EQ(img->frames()[0].delay, 200u);
  EXPECT_EQ(second.delay, 50u);
  // This is the first frame's background disposal; the second frame's own setting, previous, is
  // not what its record holds.
  EXPECT_EQ(second.disposal_before, 2);
  EXPECT_EQ((gool::point{second.x, second.y}), (gool::point{2, 3}));
  EXPECT_TRUE(second.bmp->has_alpha());
  EXPECT_FALSE(img->frames()[0].bmp->has_alpha());
}

}  // namespace
