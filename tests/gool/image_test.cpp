// The image base: type names and interface queries, the drawing operations that hand the
// image to the surface, and data URLs (a bitmap without kept bytes travels as PNG).
#include "gool/image.h"

#include <gtest/gtest.h>

#include "gool/bitmap.h"
#include "gool/testing/recording_graphics.h"
#include "tool/memory_blob.h"

namespace gool {
namespace {

// Turns each drawing call into a line of text in calls, so a test can compare what reached the
// surface and in what order. The image pointer is left out of the text.
class image_recorder : public testing::recording_graphics {
public:
  void draw_image_opacity(image*, const rectf& d, const rect& s, uint8_t opacity) override {
    calls.push_back("image " + testing::rcf(d) + " from " + testing::rc(s) + " opacity " + std::to_string(opacity));
  }
  void draw_image_nine_part(image*, const rect& d, const nine_part& m, const rect& s) override {
    calls.push_back("nine " + testing::rc(d) + " margins " + std::to_string(m.left) + " from " + testing::rc(s));
  }
};

TEST(Image, TypeNamesAndQueries) {
  tool::handle<bitmap> b(new bitmap(size{1, 1}, true, true));
  EXPECT_EQ(b->get_type_name(), tool::chars("gool.bitmap"));
  EXPECT_TRUE(b->is_type_named("gool.image"));
  void* out = nullptr;
  ASSERT_TRUE(b->query_by_type_name("gool.image", &out));
  // The result travels through void*, so it must already point at the image part of the object; a
  // cast from void* cannot adjust the address for a base class.
  EXPECT_EQ(out, static_cast<image*>(b.ptr()));
  ASSERT_TRUE(b->query_by_type_name("script_expando.tool", &out));
  // This interface is another base of the object, and its address may differ from that of the
  // image part.
  EXPECT_EQ(out, static_cast<tool::script_expando_interface*>(b.ptr()));
  EXPECT_FALSE(b->query_by_type_name("gool.path", &out));
}

TEST(Image, DrawingGoesToTheSurfaceOnlyForNonEmptyRectangles) {
  tool::handle<bitmap> b(new bitmap(size{4, 4}, true, true));
  tool::handle<image_recorder> gx(new image_recorder);
  gx->record_tiling = true;
  // Rectangles are left, top, right, bottom, so this target has no width and nothing is drawn. The
  // next call fails on its empty source instead.
  b->draw(gx.ptr(), rectf{0, 0, 0, 5}, rect{0, 0, 4, 4}, 255);
  b->draw(gx.ptr(), rectf{0, 0, 2, 2}, rect{0, 0, 0, 4}, 255);
  b->draw(gx.ptr(), rectf{0.5f, 0, 2, 2}, rect{0, 0, 4, 4}, 128);
  b->draw_in_rect(gx.ptr(), rect{1, 1, 3, 3}, rect{0, 0, 4, 4}, 255);
  // Left and right are both 3, so the target is empty.
  b->draw_in_rect(gx.ptr(), rect{3, 1, 3, 3}, rect{0, 0, 4, 4}, 255);
  b->draw_tiled(gx.ptr(), rect{0, 0, 10, 10}, rect{0, 0, 4, 4}, point{1, 2}, size{4, 4});
  b->draw_tiled(gx.ptr(), rect{0, 0, 10, 10}, rect{0, 0, 0, 4}, point{1, 2}, size{4, 4});
  nine_part m;
  m.left = 1;
  // Unlike the other operations, the nine-part drawing passes an empty source rectangle on to the
  // surface.
  b->draw_nine_part(gx.ptr(), rect{0, 0, 8, 8}, m, rect{});
  // Four of the eight calls arrive, in the order they were made.
  EXPECT_EQ(gx->calls, (std::vector<std::string>{
                           "image 0.5,0,2,2 from 0,0,4,4 opacity 128",
                           "image 1,1,3,3 from 0,0,4,4 opacity 255",
                           "tile 0,0,10,10 part 0,0,4,4 offset 1,2 tile 4x4",
                           "nine 0,0,8,8 margins 1 from 0,0,0,0",
                       }));
}

TEST(Image, DataUrlOfABitmapIsItsPngEncoding) {
  tool::handle<bitmap> b(new bitmap(size{2, 1}, true, true));
  // Premultiplied values: red 0x40 at alpha 0x80. PNG stores straight colour, about 127.5 here, so
  // the round trip can shift it by one.
  argb px[2] = {0xFF102030, 0x80400000};
  b->set_pixels(tool::slice<argb>(px, 2));
  tool::string url = b->to_data_url();
  ASSERT_TRUE(url.to_slice().starts_with("data:image/png;base64,")) << url.c_str();
  // Making the URL has a side effect: the bitmap now holds its PNG bytes and carries the PNG
  // format.
  EXPECT_EQ(b->format, uint32_t(format_png));
  // The kept encoding decodes back to the pixels (semi-transparent ones within 1).
  tool::handle<image> back = image::create_from_bytes(b->get_encoded_bytes(), "", nullptr);
  ASSERT_TRUE(back && back->is_bitmap());
  bitmap& d = static_cast<bitmap&>(*back);
  EXPECT_EQ(d.pixels()[0], 0xFF102030u);
  EXPECT_NEAR(int(d.pixels()[1] >> 16 & 0xFF), 0x40, 1);
  EXPECT_EQ(d.pixels()[1] >> 24, 0x80u);
}

TEST(Image, KeptBytesWithAKnownFormatAreUsedAsTheyAre) {
  tool::handle<bitmap> b(new bitmap(size{1, 1}, true, true));
  // Stored low byte first, the word lies in memory as 61 62 63 64.
  uint32_t word = 0x64636261;  // "abcd"
  // These bytes are no real GIF. They still appear unchanged in the URL, so kept bytes are neither
  // decoded nor made again from the pixels.
  b->encoded_bytes = new tool::memory_blob(tool::slice<uint32_t>(&word, 1));
  b->format = format_gif;
  EXPECT_EQ(b->to_data_url(), tool::string("data:image/gif;base64,YWJjZA=="));
  // A format without a MIME type gives no URL.
  b->format = 99;
  EXPECT_TRUE(b->to_data_url().is_empty());
}

}  // namespace
}  // namespace gool
