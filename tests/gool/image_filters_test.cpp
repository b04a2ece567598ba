// Image filters: the pixels of small bitmaps after each filter, copies that share storage,
// comparison, hashes, text, and hostile numbers.
#include "gool/image_filters.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "gool/bitmap.h"

namespace gool {
namespace {

// Pixels are premultiplied, so half_blue is full blue at alpha 0x80, not a dark blue.
constexpr argb opaque_red = 0xFFFF0000, half_blue = 0x80000080, clear = 0;

// A width of 0 means one row holding all the pixels. Otherwise the height is the pixel count
// divided by w, so the count must be a multiple of w: six pixels at w = 3 give two rows. The list
// must not be empty when w is 0, since the height would then divide by zero.
tool::handle<bitmap> filter_bitmap(std::vector<argb> px, int w = 0) {
  if (!w) w = int(px.size());
  tool::handle<bitmap> b(new bitmap(size{w, int(px.size()) / w}, true, false));
  EXPECT_TRUE(b->set_pixels(tool::slice<argb>(px.data(), px.size())));
  return b;
}

// Returns a copy, so a result taken before a filter runs does not change with the bitmap.
std::vector<argb> filter_pixels(bitmap& b) {
  tool::slice<argb> p = b.pixels();
  return std::vector<argb>(p.begin(), p.end());
}

std::string filter_text(const image_filter& f) {
  tool::array<char16_t> out;
  f.to_css_text(out);
  // The std::string is built from c_str() before the temporary tool string is destroyed at the end
  // of the statement.
  return tool::string::construct_from_wide(out.to_slice()).c_str();
}

uint8_t alpha_at(bitmap& b, int i) { return uint8_t(b.pixels()[size_t(i)] >> 24); }

TEST(ImageFilters, OpacityScalesAlpha) {
  // A factor of 1, one above 1 and NaN must all leave the bitmap alone. The generation counter is
  // compared too, because a filter that rewrote the same pixels would pass the pixel check yet
  // still mark the bitmap as changed.
  for (float kept : {1.0f, 1.5f, std::numeric_limits<float>::quiet_NaN()}) {
    tool::handle<bitmap> b = filter_bitmap({opaque_red, half_blue});
    uint32_t before = b->get_generation();
    image_filter_opacity(kept).apply(*b);
    EXPECT_EQ(filter_pixels(*b), (std::vector<argb>{opaque_red, half_blue})) << kept;
    EXPECT_EQ(b->get_generation(), before) << "untouched";
  }
  tool::handle<bitmap> b = filter_bitmap({opaque_red, half_blue, clear});
  image_filter_opacity(0.5f).apply(*b);
  // The factor 0.5 becomes 127 (127.5 cut down), and 255 x 127 = 32385, which shifted right by 8
  // is 126.
  EXPECT_EQ(alpha_at(*b, 0), 126) << "255 x 127 >> 8";
  EXPECT_EQ(alpha_at(*b, 2), 0);
  EXPECT_TRUE(b->has_alpha());
  image_filter_opacity(0).apply(*b);
  // The colour channels go to zero along with alpha, as premultiplied pixels require.
  EXPECT_EQ(filter_pixels(*b), (std::vector<argb>{0, 0, 0}));
}

TEST(ImageFilters, SaturationAndHue) {
  tool::handle<bitmap> b = filter_bitmap({opaque_red, 0xFF3080C0, clear});
  image_filter_saturation(0).apply(*b);
  // Only the first two pixels can turn grey; the third is transparent and is checked separately
  // below.
  for (int i = 0; i < 2; ++i) {
    argb p = b->pixels()[size_t(i)];
    EXPECT_EQ(p >> 16 & 0xFF, p & 0xFF) << "grey " << i;
    EXPECT_EQ(p >> 8 & 0xFF, p & 0xFF) << "grey " << i;
  }
  EXPECT_EQ(b->pixels()[2], clear) << "transparent stays transparent";
  tool::handle<bitmap> h = filter_bitmap({opaque_red, 0xFFFF8080, clear});
  image_filter_hue(120).apply(*h);
  // A third of a turn takes red to green. The paler red 0xFFFF8080 becomes 0xFF80FF80, so only the
  // hue moves while the lightness stays.
  EXPECT_EQ(filter_pixels(*h), (std::vector<argb>{0xFF00FF00, 0xFF80FF80, clear}));
  tool::handle<bitmap> wrapped = filter_bitmap({opaque_red});
  // 480 - 360 = 120, hence the same green as above.
  image_filter_hue(480).apply(*wrapped);
  EXPECT_EQ(wrapped->pixels()[0], 0xFF00FF00u) << "hues reduce modulo 360";
}

TEST(ImageFilters, SchemaContrastAndFlips) {
  tool::handle<bitmap> b = filter_bitmap({opaque_red, 0xFF102030});
  image_filter_contrast_brightness_gamma(0.5f, 0.5f, 1).apply(*b);
  EXPECT_EQ(filter_pixels(*b), (std::vector<argb>{opaque_red, 0xFF102030})) << "0.5, 0.5, 1 is the identity";
  // The numbers 1 to 6 serve as labels in two rows, {1,2,3} and {4,5,6}. Flip-x mirrors inside
  // each row, then flip-y swaps the rows of that result, so the two together reverse the whole
  // list.
  tool::handle<bitmap> f = filter_bitmap({1, 2, 3, 4, 5, 6}, 3);
  image_filter_flip_x().apply(*f);
  EXPECT_EQ(filter_pixels(*f), (std::vector<argb>{3, 2, 1, 6, 5, 4}));
  image_filter_flip_y().apply(*f);
  EXPECT_EQ(filter_pixels(*f), (std::vector<argb>{6, 5, 4, 3, 2, 1}));
  tool::handle<bitmap> white = filter_bitmap({0xFFFFFFFF});
  image_filter_color_schema_1(0xFF0000FF).apply(*white);
  EXPECT_NE(white->pixels()[0], 0xFFFFFFFFu);
}

TEST(ImageFilters, ColorizeTintsByLuminance) {
  tool::handle<bitmap> b = filter_bitmap({0xFFFFFFFF, 0xFF000000, 0xFF808080, 0x80000000});
  // For opaque greys each channel comes out as luminance + (colour x (255 - luminance) >> 8),
  // which leaves white unchanged and gives black nearly the full tint.
  image_filter_colorize(opaque_red).apply(*b);
  std::vector<argb> px = filter_pixels(*b);
  EXPECT_EQ(px[0], 0xFFFFFFFFu) << "white stays white";
  EXPECT_EQ(px[1], 0xFFFE0000u) << "black becomes the colour: 255 x 255 >> 8";
  EXPECT_EQ(px[2], 0xFFFE8080u) << "grey 128 + (255 x 127 >> 8)";
  EXPECT_EQ(px[3] >> 24, 0x80u) << "alpha kept";
  // 254 x 128 / 255 is 127.5, so either rounding is accepted.
  EXPECT_NEAR(int(px[3] >> 16 & 0xFF), 127, 1) << "254 from the straight black, premultiplied again";
  EXPECT_EQ(px[3] & 0xFFFF, 0u);
  // Built directly because filter_bitmap cannot make a bitmap without pixels.
  tool::handle<bitmap> empty(new bitmap(size{0, 0}, true, false));
  image_filter_colorize(opaque_red).apply(*empty);
  EXPECT_TRUE(empty->pixels().length == 0);
  // Alpha 0x80 is 128 of 255, about 50.2%, and is written as 50%.
  EXPECT_EQ(filter_text(image_filter_colorize(0x800A141E)), "colorize(rgba(10,20,30,50%))");
  image_filter_colorize x(opaque_red), y(opaque_red);
  // Equality and hash cover one filter alone; what follows it in the chain does not count.
  // Comparing whole chains is the work of chains_equal.
  x.next = new image_filter_flip_x;
  EXPECT_TRUE(x.equals(y));
  EXPECT_EQ(x.hash(), y.hash());
  EXPECT_FALSE(x.equals(image_filter_color_schema_1(opaque_red)));
}

TEST(ImageFilters, FilteredCopiesLeaveTheirSourceAlone) {
  tool::handle<bitmap> source = filter_bitmap({1, 2, 3, 4}, 2);
  // A copy that may share pixel storage with the source. If a filter wrote in place without
  // separating the storage first, the change would show up here or in the source.
  tool::handle<bitmap> sharing(new bitmap(*source));
  for (tool::handle<image_filter> f : {tool::handle<image_filter>(new image_filter_flip_x), tool::handle<image_filter>(new image_filter_flip_y),
                                       tool::handle<image_filter>(new image_filter_opacity(0.5f))}) {
    tool::handle<image> filtered = source->get_filtered(f.ptr());
    EXPECT_NE(filtered.ptr(), source.ptr());
    EXPECT_EQ(filter_pixels(*source), (std::vector<argb>{1, 2, 3, 4})) << filter_text(*f);
    EXPECT_EQ(filter_pixels(*sharing), (std::vector<argb>{1, 2, 3, 4})) << filter_text(*f);
  }
}

TEST(ImageFilters, EqualityAndHashes) {
  EXPECT_FALSE(image_filter_opacity(0.5f).equals(image_filter_saturation(0.5f)));
  EXPECT_TRUE(image_filter_none().equals(image_filter_none()));
  // 0.0f and -0.0f compare equal but differ in their bits, so a hash taken from the raw bits would
  // break the rule that equal filters hash alike.
  EXPECT_TRUE(image_filter_hue(0.0f).equals(image_filter_hue(-0.0f)));
  EXPECT_EQ(image_filter_hue(0.0f).hash(), image_filter_hue(-0.0f).hash());
  float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN is unequal to itself, so two filters built from it are never equal.
  EXPECT_FALSE(image_filter_opacity(nan).equals(image_filter_opacity(nan)));
  argb five[5] = {1, 2, 3, 4, 5}, other[5] = {1, 2, 3, 4, 6};
  image_filter_color_schema_5 a(five), b(five), c(other);
  EXPECT_TRUE(a.equals(b));
  EXPECT_EQ(a.hash(), b.hash());
  EXPECT_FALSE(a.equals(c));
  EXPECT_FALSE(a.equals(image_filter_color_schema_1(1))) << "one colour against five";
  EXPECT_FALSE(image_filter_color_schema_1(1).equals(a));
  EXPECT_EQ(image_filter_flip_x().hash(), 0u);
  tool::handle<image_filter> chain(new image_filter_opacity(0.3f));
  chain->next = new image_filter_flip_y;
  tool::handle<image_filter> copy = chain->clone();
  // The clone copies the filter but points at the same next object, so changing that object
  // affects both chains.
  EXPECT_EQ(copy->next, chain->next) << "a clone shares the next filter";
  EXPECT_TRUE(image_filter::chains_equal(copy.ptr(), chain.ptr()));
  EXPECT_EQ(copy->color_count(), 0);
  EXPECT_EQ(a.color_count(), 5);
}

TEST(ImageFilters, CssText) {
  argb five[5] = {0xFFFF0000, 0x80000000, 0xFF00FF00, 0xFF0000FF, 0};
  // Each row owns its filter through the handle, which keeps it alive until the loop below has
  // read it.
  struct row {
    tool::handle<image_filter> f;
    const char* text;
  } rows[] = {
      {new image_filter_none, "none"},
      {new image_filter_color_schema_1(0xFF102030), "color-schema(rgb(16,32,48))"},
      {new image_filter_color_schema_5(five), "color-schema(rgb(255,0,0),rgba(0,0,0,50%),rgb(0,255,0),rgb(0,0,255),rgba(0,0,0,0%))"},
      {new image_filter_contrast_brightness_gamma(0.5f, 0.5f, 1), "contrast-brightness-gamma(0.5,0.5,1.0)"},
      {new image_filter_opacity(0.25f), "opacity(0.250000)"},
      {new image_filter_hue(120.9f), "hue(120)"},
      {new image_filter_hue(1e30f), "hue(2147483647)"},
      {new image_filter_saturation(1), "saturation(1.000000)"},
      {new image_filter_flip_x, "flip-x()"},
      {new image_filter_flip_y, "flip-y()"},
  };
  // Hue is written as a whole number, cut rather than rounded (120.9 gives 120), and 1e30 stops at
  // the largest 32-bit int. Opacity and saturation keep six decimals.
  for (const row& r : rows) EXPECT_EQ(filter_text(*r.f), r.text);
}

TEST(ImageFilters, HostileNumbersLeaveABitmap) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // Converting NaN, an infinity or 1e30 straight to an integer is undefined in C++, so the filters
  // have to limit such values first. The filters run one after another on one bitmap, and each
  // receives whatever the previous one left.
  for (float n : {inf, -inf, nan, 1e30f, -1e30f}) {
    tool::handle<bitmap> b = filter_bitmap({opaque_red, half_blue});
    image_filter_opacity(n).apply(*b);
    image_filter_hue(n).apply(*b);
    image_filter_saturation(n).apply(*b);
    image_filter_contrast_brightness_gamma(n, n, n).apply(*b);
    // Only the pixel count is checked, as no particular colours are promised for such input. The
    // two texts after it are built just to run the number formatting.
    EXPECT_EQ(b->pixels().length, 2u);
    (void)filter_text(image_filter_hue(n));
    (void)filter_text(image_filter_contrast_brightness_gamma(n, n, n));
  }
}

}  // namespace
}  // namespace gool
