// The cached element layer in pixels: the bitmap copy matches drawing the element directly, an
// unchanged element renders once, a resized one renders again, and an element too large for a
// bitmap is drawn directly with its flag.
#include "html/paint/box_paint_fixture.h"
#include "html/paint/cached_layer.h"

namespace mswin::testing {
namespace {

class CachedLayer : public OnEachBackEnd<BoxPaintFixture> {
protected:
  // Content 20 x 10 with a 5 px padding and a 2 px border: the border box spans -7..27 x -7..17.
  void ringed_box(int w = 20, int h = 10) {
    make_box(w, h, {5, 5, 5, 5}, {2, 2, 2, 2});
    style().background_color = box_color("red");
    for (auto& side : style().border_width) side = box_px(2);
    for (auto& side : style().border_style) side = 1;
    for (auto& side : style().border_color) side = box_color("blue");
  }
  // The element's drawing, counted.
  void draw_element(gool::graphics* g, gool::point at, int flag) {
    ++renders;
    last_flag = flag;
    element()->draw_background(nullptr, g, at);
    element()->draw_border(nullptr, g, at);
  }
  tool::handle<gool::bitmap> through_layer(gool::point at, int flag = 3) {
    return paint(60, 40, [&](gool::graphics* g) {
      html::draw_through_layer(*html::element_layer_cache(element()), nullptr, element(), g, at, flag,
                               [&](gool::graphics* gx, gool::point p, int f) { draw_element(gx, p, f); });
    });
  }
  tool::handle<gool::bitmap> directly(gool::point at) {
    return paint(60, 40, [&](gool::graphics* g) {
      element()->draw_background(nullptr, g, at);
      element()->draw_border(nullptr, g, at);
    });
  }

  int renders = 0;
  int last_flag = -1;
};

TEST_P(CachedLayer, RendersOnceAndCopiesWhatTheElementDraws) {
  ASSERT_NE(app(), nullptr);
  ringed_box();
  tool::handle<gool::bitmap> first = through_layer({10, 10});
  html::cached_layer* cache = html::element_layer_cache(element());
  ASSERT_TRUE(cache->bitmap);
  EXPECT_EQ(cache->bitmap->get_size(), (gool::size{34, 24}));
  gool::bitmap* kept = cache->bitmap.ptr();
  // Copied again elsewhere without rendering.
  tool::handle<gool::bitmap> moved = through_layer({20, 12});
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(cache->bitmap.ptr(), kept);
  EXPECT_TRUE(same_pixels(first.ptr(), directly({10, 10}).ptr()));
  EXPECT_TRUE(same_pixels(moved.ptr(), directly({20, 12}).ptr()));
  EXPECT_PIXEL(first.ptr(), 3, 3, blue);
  EXPECT_PIXEL(first.ptr(), 10, 10, red);

  // A new size renders a bitmap of that size.
  element()->layout->content_width = 30;
  tool::handle<gool::bitmap> wider = through_layer({10, 10});
  EXPECT_EQ(renders, 2);
  EXPECT_EQ(cache->bitmap->get_size(), (gool::size{44, 24}));
  EXPECT_TRUE(same_pixels(wider.ptr(), directly({10, 10}).ptr()));
}

TEST_P(CachedLayer, WithoutABitmapTheElementIsDrawnDirectly) {
  ASSERT_NE(app(), nullptr);
  struct row {
    const char* what;
    int w, h;
  } rows[] = {{"wider than a bitmap may be", 30000, 10}, {"empty", -14, -14}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    ringed_box(r.w, r.h);
    renders = 0;
    tool::handle<gool::bitmap> b = through_layer({10, 10}, 7);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(last_flag, 7);
    EXPECT_FALSE(html::element_layer_cache(element())->bitmap);
    EXPECT_TRUE(same_pixels(b.ptr(), directly({10, 10}).ptr()));
  }
}

INSTANTIATE_ON_EACH_BACK_END(CachedLayer);

}  // namespace
}  // namespace mswin::testing
