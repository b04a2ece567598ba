// Path images, named icons and stock glyphs drawn in pixels, in the colour of the element
// being painted: nothing outside element painting, fitted to the destination inside it.
#include <thread>
#include <vector>

#include "gool/path_image.h"
#include "gool/stock_image.h"
#include "html/style/style.h"
#include "platform/windows/bits_surface_fixture.h"

namespace mswin::testing {
namespace {

class SurfaceVectorImages : public OnEachBackEnd<BitsSurfaceFixture> {
protected:
  // The image drawn into the destination on white, in a red element unless `in_element` is off;
  // a `filled` element's fill is red too.
  tool::handle<gool::bitmap> drawn(gool::image* img, gool::rectf destination, bool in_element = true,
                                   bool filled = false) {
    tool::handle<html::style> element_style(new html::style);
    element_style->color = gool::color_ref(0x0000FF);  // red, as packed colours hold it
    if (filled) element_style->fill = element_style->color;
    return draw(40, 40, white, [&](gool::graphics& g) {
      if (in_element) g.current_style = element_style.ptr();
      img->draw(&g, destination, {}, 255);
      g.current_style = nullptr;
    });
  }
};

TEST_P(SurfaceVectorImages, PathImagesFitTheDestination) {
  ASSERT_NE(app(), nullptr);
  // A 10 x 10 square drawn into 20 x 20 at (10, 10): no fill in the style, so only its
  // outline, in the element's colour.
  tool::handle<gool::path_image> square(new gool::path_image("M0 0 H10 V10 H0 Z"));
  EXPECT_EQ(square->get_size(), (gool::size{10, 10}));
  // Bounds beyond the int range give a size within it.
  tool::handle<gool::path_image> huge(new gool::path_image("M0 0 L1e30 1e30"));
  EXPECT_GT(huge->get_size().width, 1000000);
  auto b = drawn(square.ptr(), {10, 10, 30, 30});
  EXPECT_PIXEL(b.ptr(), 20, 20, white);
  EXPECT_PIXEL(b.ptr(), 5, 5, white);
  EXPECT_PIXEL(b.ptr(), 35, 35, white);
  int red_edge = 0;
  for (int x = 9; x <= 31; ++x)
    if (near(at(b.ptr(), x, 20), red, 60)) ++red_edge;
  EXPECT_GE(red_edge, 2);
  // Outside element painting there is no colour to draw with.
  auto none = drawn(square.ptr(), {10, 10, 30, 30}, false);
  for (int x = 0; x < 40; ++x) EXPECT_PIXEL(none.ptr(), x, 10, white);
}

TEST_P(SurfaceVectorImages, BoxDependentPathsLayOutInTheBox) {
  ASSERT_NE(app(), nullptr);
  // A diagonal from the box's top-left to its bottom-right corner, whatever the box.
  tool::handle<gool::path_image> diagonal(new gool::path_image("M0 0 L1* 1*"));
  EXPECT_EQ(diagonal->get_size(), (gool::size{10, 10}));
  auto b = drawn(diagonal.ptr(), {0, 0, 40, 20});
  EXPECT_FALSE(near(at(b.ptr(), 20, 10), white, 40));
  EXPECT_FALSE(near(at(b.ptr(), 36, 18), white, 40));
  EXPECT_PIXEL(b.ptr(), 20, 2, white);
  EXPECT_PIXEL(b.ptr(), 5, 18, white);
}

TEST_P(SurfaceVectorImages, BoxedImagesAndNamedIcons) {
  ASSERT_NE(app(), nullptr);
  // The 24 x 24 view box's left half, centred in a 40 x 20 destination (8 px each side).
  tool::handle<gool::boxed_path_image> half = gool::boxed_path_image::parse("0 0 24 24;M0 0H12V24H0Z");
  ASSERT_TRUE(half);
  EXPECT_EQ(half->view_box, (gool::rect{0, 0, 24, 24}));
  EXPECT_EQ(half->get_size(), (gool::size{24, 24}));
  EXPECT_EQ(tool::value::string_icon, half->get_source().units());
  EXPECT_FALSE(gool::boxed_path_image::parse("0 0 24;M0 0"));
  auto b = drawn(half.ptr(), {0, 0, 40, 20});
  EXPECT_PIXEL(b.ptr(), 4, 10, white);
  EXPECT_PIXEL(b.ptr(), 36, 10, white);
  EXPECT_FALSE(near(at(b.ptr(), 10, 10), white, 60));

  for (const char* name : {"arrow-up", "box", "window-close", "my-location"}) {
    tool::handle<gool::boxed_path_image> icon = gool::boxed_path_image::parse(name);
    ASSERT_TRUE(icon) << name;
    EXPECT_EQ(icon->view_box.bottom - icon->view_box.top, 480) << name;
  }
  for (const char* name : {"Arrow-up", "arrow-up2", "above", "no-such-icon", ""})
    EXPECT_FALSE(gool::boxed_path_image::named(name)) << name;
  // The converted glyphs lie inside their boxes, y growing downwards.
  for (const char* name : {"arrow-up", "box-full", "cog", "i-tick"}) {
    tool::handle<gool::boxed_path_image> icon = gool::boxed_path_image::named(name);
    gool::rectf bounds = icon->get_path(app(), {40, 40}, {0, 0})->get_bounds();
    EXPECT_GE(bounds.left, -1.0f) << name;
    EXPECT_GE(bounds.top, -1.0f) << name;
    EXPECT_LE(bounds.right, float(icon->view_box.right) + 1) << name;
    EXPECT_LE(bounds.bottom, 481.0f) << name;
    EXPECT_GT(bounds.bottom - bounds.top, 100.0f) << name;
  }
}

// Subpaths that overlap turning the same way fill their overlap (the non-zero rule of path
// data), on GDI+ as on Direct2D: an icon drawn in two overlapping parts shows no hole.
TEST_P(SurfaceVectorImages, OverlappingSubpathsFillTheirOverlap) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::boxed_path_image> framed = gool::boxed_path_image::parse("0 0 24 24;M0 0H24V24H0Z M6 6H18V18H6Z");
  ASSERT_TRUE(framed);
  auto b = drawn(framed.ptr(), {0, 0, 40, 40}, true, true);
  EXPECT_PIXEL(b.ptr(), 20, 20, red);
  EXPECT_PIXEL(b.ptr(), 4, 4, red);
}

TEST_P(SurfaceVectorImages, StockGlyphs) {
  ASSERT_NE(app(), nullptr);
  struct lookup_row {
    const char* name;
    int index;
  } lookups[] = {{"arrow-up", 3}, {"arrow-up-hollow", 103}, {"circle", 114}, {"frame", 115}, {"chevron-down", 19},
                 {"Arrow-up", -1}, {"arrow-upx", -1}, {"box", -1}, {"disk-hollow", -1}, {"", -1}};
  for (const lookup_row& r : lookups) EXPECT_EQ(gool::stock_image::index_of(r.name), r.index) << r.name;
  tool::handle<gool::stock_image> check = gool::stock_image::by_name("checkmark");
  ASSERT_TRUE(check);
  EXPECT_EQ(check, gool::stock_image::by_name("checkmark"));
  EXPECT_EQ(check->url, tool::string("stock:checkmark"));
  EXPECT_EQ(gool::stock_image::by_name("arrow-w")->get_mirrored(), gool::stock_image::by_name("arrow-e"));
  EXPECT_EQ(gool::stock_image::by_name("arrow-left-hollow")->get_mirrored(), gool::stock_image::by_name("arrow-right"));
  EXPECT_EQ(check->get_mirrored(), check);

  // A filled left arrow: its point at the left middle, its base along the right edge.
  auto arrow = drawn(gool::stock_image::by_name("arrow-left").ptr(), {0, 0, 20, 40});
  EXPECT_PIXEL(arrow.ptr(), 17, 20, red);
  EXPECT_PIXEL(arrow.ptr(), 2, 3, white);
  EXPECT_PIXEL(arrow.ptr(), 25, 20, white);
  // The disk is filled, the circle only outlined.
  auto disk = drawn(gool::stock_image::by_name("disk").ptr(), {0, 0, 40, 40});
  EXPECT_PIXEL(disk.ptr(), 20, 20, red);
  auto circle = drawn(gool::stock_image::by_name("circle").ptr(), {0, 0, 40, 40});
  EXPECT_PIXEL(circle.ptr(), 20, 20, white);
  EXPECT_FALSE(near(at(circle.ptr(), 20, 0), white, 40));
}

TEST_P(SurfaceVectorImages, ThreadsAskingFirstShareOneImage) {
  const char* names[] = {"chevron-up-hollow", "arrow-ne-hollow", "frame", "cross-x"};
  for (const char* name : names) {
    gool::stock_image* seen[4] = {};
    std::vector<std::thread> threads;
    for (auto& slot : seen) threads.emplace_back([&slot, name] { slot = gool::stock_image::by_name(name).ptr(); });
    for (std::thread& t : threads) t.join();
    for (gool::stock_image* s : seen) EXPECT_EQ(s, seen[0]) << name;
  }
  bool found[4] = {};
  std::vector<std::thread> threads;
  for (bool& slot : found) threads.emplace_back([&slot] { slot = bool(gool::boxed_path_image::named("cog")); });
  for (std::thread& t : threads) t.join();
  for (bool f : found) EXPECT_TRUE(f);
}

INSTANTIATE_ON_EACH_BACK_END(SurfaceVectorImages);

}  // namespace
}  // namespace mswin::testing
