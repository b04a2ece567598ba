// Filter layers in pixels: blurred and shadowed content and colour matrices where the back end
// renders filter effects (GDI+ does not), and on each back end a filter that adds no effect
// and deviations and colour amounts that mean nothing.
#include <cmath>
#include <functional>

#include "gool/filter_graph.h"
#include "platform/windows/bits_surface_fixture.h"
#include "support/thread_cpu_time.h"

namespace mswin::testing {
namespace {

// Adapts a callable to a layer filter, so that a test can write its effect chain as a lambda.
// build() runs the callable on the builder it is handed and passes on its result: true for a chain
// to use, false for one to refuse.
class test_filter : public gool::layer_filter {
public:
  explicit test_filter(std::function<bool(gool::filter_graph_builder&)> make) : make_(std::move(make)) {}
  bool build(gool::filter_graph_builder& b) const override { return make_(b); }

private:
  std::function<bool(gool::filter_graph_builder&)> make_;
};

class SurfaceFilters : public OnEachBackEnd<BitsSurfaceFixture> {
protected:
  // Draws a 40 x 30 red rectangle inside a 100 x 50 filter layer. The layer leaves 30 pixels free
  // left and right of the content and 10 above and below, room for an effect to spread before the
  // layer's bounds cut it.
  tool::handle<gool::bitmap> filtered(const std::function<bool(gool::filter_graph_builder&)>& make) {
    tool::handle<test_filter> filter(new test_filter(make));
    return draw(120, 70, white, [&](gool::graphics& g) {
      g.push_filter_layer({10, 10, 110, 60}, filter.ptr());
      g.fill_rect_color({40, 20, 80, 50}, red);
      g.pop_layer();
      EXPECT_EQ(g.layer_depth(), 0);
      // The blue marker lies outside the layer's area, so it appears only if popping the layer
      // ends its bounds as well as its effect.
      g.fill_rect_color({0, 65, 5, 70}, blue);  // drawing goes to the surface again
    });
  }
};

TEST_P(SurfaceFilters, BlurSoftensTheEdges) {
  if (on_gdiplus()) GTEST_SKIP() << "GDI+ renders no filter effects";
  auto b = filtered([](gool::filter_graph_builder& f) { return f.blur(4); });
  EXPECT_PIXEL(b.ptr(), 60, 35, red);
  // Column 40 is the first inside the left edge, where a blur mixes red and white about evenly.
  // Both have full red, so the blue channel tells the mix: about 0x80, accepted between 0x40 and
  // 0xC0.
  gool::argb edge = at(b.ptr(), 40, 35);
  EXPECT_EQ(edge & 0xFF0000, 0xFF0000u);
  EXPECT_GT(edge & 0xFF, 0x40u) << std::hex << edge;
  EXPECT_LT(edge & 0xFF, 0xC0u) << std::hex << edge;
  EXPECT_NE(at(b.ptr(), 36, 35), white);  // ink spreads past the edge
  // 20 pixels from the edge is five times the blur's 4, too far for visible ink.
  EXPECT_PIXEL(b.ptr(), 20, 35, white);
  EXPECT_PIXEL(b.ptr(), 2, 67, blue);
}

TEST_P(SurfaceFilters, DropShadowGoesUnderTheContent) {
  if (on_gdiplus()) GTEST_SKIP() << "GDI+ renders no filter effects";
  auto b = filtered([](gool::filter_graph_builder& f) { return f.drop_shadow(2, 3, 0, 0, 0xFF000000); });
  // The shadow covers (42, 23) to (82, 53) and the content (40, 20) to (80, 50), so the shadow
  // shows alone in columns 80 and 81 and rows 50 to 52.
  EXPECT_PIXEL(b.ptr(), 60, 35, red);
  EXPECT_PIXEL(b.ptr(), 81, 35, 0xFF000000);  // right of the content
  EXPECT_PIXEL(b.ptr(), 60, 51, 0xFF000000);  // below it
  EXPECT_PIXEL(b.ptr(), 39, 35, white);
}

TEST_P(SurfaceFilters, ColourMatricesInvertAndGray) {
  if (on_gdiplus()) GTEST_SKIP() << "GDI+ renders no filter effects";
  auto inverted = filtered([](gool::filter_graph_builder& f) { return f.invert(1); });
  EXPECT_PIXEL(inverted.ptr(), 60, 35, 0xFF00FFFF);
  auto gray = filtered([](gool::filter_graph_builder& f) { return f.grayscale(1); });
  gool::argb g = at(gray.ptr(), 60, 35);
  // 0x4C is 76, red's 255 weighted by about 0.299.
  EXPECT_TRUE(near(g, 0xFF4C4C4C, 3)) << std::hex << g;
}

TEST_P(SurfaceFilters, AFilterWithoutEffectsDrawsTheContent) {
  ASSERT_NE(app(), nullptr);
  // No effect, or a chain that could not be built: the content as drawn.
  auto none = filtered([](gool::filter_graph_builder&) { return true; });
  EXPECT_PIXEL(none.ptr(), 60, 35, red);
  EXPECT_PIXEL(none.ptr(), 20, 35, white);
  EXPECT_PIXEL(none.ptr(), 2, 67, blue);
  auto refused = filtered([](gool::filter_graph_builder& f) { return f.invert(1) && false; });
  // The callable adds an inversion and then returns false. Red here, not cyan, shows that the
  // half-built chain is dropped.
  EXPECT_PIXEL(refused.ptr(), 60, 35, red);
}

TEST_P(SurfaceFilters, DropShadowSpreadGrowsOrShrinksTheShadow) {
  if (on_gdiplus()) GTEST_SKIP() << "GDI+ renders no filter effects";
  // Content (40, 20) to (80, 50); the shadow moved 0, 3 and grown by 4 on every side.
  auto grown = filtered([](gool::filter_graph_builder& f) { return f.drop_shadow(0, 3, 0, 4, 0xFF000000); });
  // The grown shadow covers (36, 19) to (84, 57): each side of the content moves out by 4, then
  // the whole moves down by 3. Column 35 is just outside.
  EXPECT_PIXEL(grown.ptr(), 37, 35, 0xFF000000);
  EXPECT_PIXEL(grown.ptr(), 83, 35, 0xFF000000);
  EXPECT_PIXEL(grown.ptr(), 60, 55, 0xFF000000);
  EXPECT_PIXEL(grown.ptr(), 35, 35, white);
  EXPECT_PIXEL(grown.ptr(), 60, 35, red);
  // A negative spread shrinks it under the content: only the moved part shows below.
  auto shrunk = filtered([](gool::filter_graph_builder& f) { return f.drop_shadow(0, 6, 0, -3, 0xFF000000); });
  // The shrunk shadow covers (43, 29) to (77, 53), so only its rows 50 to 52 show below the
  // content.
  EXPECT_PIXEL(shrunk.ptr(), 60, 51, 0xFF000000);
  EXPECT_PIXEL(shrunk.ptr(), 41, 51, white);
  EXPECT_PIXEL(shrunk.ptr(), 60, 54, white);
}

TEST_P(SurfaceFilters, BrightnessScalesAndSepiaFollowsItsAmount) {
  if (on_gdiplus()) GTEST_SKIP() << "GDI+ renders no filter effects";
  // Half amounts lie midway: brightness 0.5 takes 255 to 128 (0x80), and sepia 0.5 averages red
  // with the full tone, for example (255 + 0x64) / 2 = 0xB2.
  struct row {
    const char* what;
    std::function<bool(gool::filter_graph_builder&)> make;
    gool::argb expected;
  } rows[] = {
      {"brightness 0.5 halves", [](gool::filter_graph_builder& f) { return f.brightness(0.5f); }, 0xFF800000},
      {"brightness 0 blackens", [](gool::filter_graph_builder& f) { return f.brightness(0); }, 0xFF000000},
      {"brightness 1 keeps", [](gool::filter_graph_builder& f) { return f.brightness(1); }, red},
      {"sepia 0 keeps", [](gool::filter_graph_builder& f) { return f.sepia(0); }, red},
      {"sepia 1 tones", [](gool::filter_graph_builder& f) { return f.sepia(1); }, 0xFF645945},
      {"sepia 0.5 half way", [](gool::filter_graph_builder& f) { return f.sepia(0.5f); }, 0xFFB22C22},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto b = filtered(r.make);
    EXPECT_PIXEL(b.ptr(), 60, 35, r.expected);
    // Outside the content the layer is transparent and has to stay so, even at brightness 0.
    EXPECT_PIXEL(b.ptr(), 20, 35, white);
  }
}

TEST_P(SurfaceFilters, AmountsThatMeanNothingFinishQuickly) {
  ASSERT_NE(app(), nullptr);
  double start = test_support::thread_cpu_seconds();
  // A huge, a negative, an infinite and a NaN amount go through each effect until one refuses, as
  // && stops there. No pixel is checked, only that the drawing ends and leaves no layer open.
  for (float x : {1e9f, -5.0f, INFINITY, std::nanf("")}) {
    SCOPED_TRACE(x);
    filtered([x](gool::filter_graph_builder& f) {
      return f.blur(x) && f.drop_shadow(x, x, x, x, 0x80000000) && f.hue_rotate(x) && f.saturate(x) &&
             f.contrast(x) && f.brightness(x) && f.opacity(x) && f.sepia(x);
    });
  }
  // The limit holds for the four amounts together, in this thread's processor time, so a busy
  // machine does not use it up.
  EXPECT_LT(test_support::thread_cpu_seconds() - start, 20.0);
}

// Parameterised tests run only once they are instantiated with values, here the back ends.
INSTANTIATE_ON_EACH_BACK_END(SurfaceFilters);

}  // namespace
}  // namespace mswin::testing
