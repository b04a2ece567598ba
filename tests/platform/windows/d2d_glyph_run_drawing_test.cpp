// Glyph runs of analysed paragraphs drawn through the Direct2D application and through a
// window's text-run slot: ink where the glyphs are, text shadows at their offsets in their own
// colour (the text colour when they name none), nothing for runs outside the flow.
#include <gtest/gtest.h>

#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/text_flow.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "html/view/window_params.h"
#include "platform/windows/d2d/text_analysis.h"
#include "platform/windows/d2d/window.h"
#include "platform/windows/d2d_surface_fixture.h"

namespace mswin::testing {
namespace {

// The bounds are half-open: left and top are the first inked column and row, right and bottom are
// one past the last. A single pixel at (11, 25) gives 11, 25, 12, 26. The starting values are
// inverted so that the first pixel sets all four sides, and right stays -1 when no pixel was
// taken, which is what empty() tests.
struct glyph_ink {
  int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};

// The bounds of the pixels that the predicate accepts.
template <class Accept>
glyph_ink glyph_ink_where(gool::bitmap* b, Accept accept) {
  glyph_ink ink;
  for (int y = 0; y < b->height(); ++y)
    for (int x = 0; x < b->width(); ++x)
      if (accept(b->pixels()[size_t(y * b->width() + x)])) {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x + 1);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
  return ink;
}

// Reddish and bluish: the dominant channel well above the other two.
bool glyph_reddish(gool::argb c) { return ((c >> 16) & 0xFF) > 0xC0 && (c & 0xFF) < 0xA0 && ((c >> 8) & 0xFF) < 0xA0; }
// White fails because its other channels are 0xFF, while blue at half strength over white,
// 0xFF7F7FFF, still passes. Paler edge pixels fail, so bounds taken with this test can be slightly
// narrower than those of all ink.
bool glyph_bluish(gool::argb c) { return (c & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) < 0xA0 && ((c >> 8) & 0xFF) < 0xA0; }

// Returns the same face and size whatever the style says, so the pixel positions expected below
// depend on this font alone.
class glyph_run_view : public html::view {
public:
  tool::handle<gool::font> get_font(const html::style*) override {
    return application::instance()->create_font(u"DejaVu Sans", 20.0f, 400, false);
  }
};

class Direct2DGlyphRunDrawing : public Direct2DSurfaceFixture {
protected:
  // The block needs its used style and its text child before the flow is analysed. A failed ASSERT
  // here keeps the test body from running, so the tests may index runs[0] without checking it
  // again.
  void SetUp() override {
    Direct2DSurfaceFixture::SetUp();
    ASSERT_NE(app(), nullptr);
    view_ = new glyph_run_view;
    style_ = new html::style();
    style_->display = html::style::display_block;
    style_->visibility = html::style::visible;
    style_->font_family = tool::ustring(u"DejaVu Sans");
    block_ = new html::element(html::tag::id_p);
    block_->used_style = style_;
    block_->append_child(html::node_handle(new html::text(u"HIH")), nullptr);
    flow_ = new html::tflow::text_flow();
    ASSERT_TRUE(d2d::analyze_text_flow(view_.ptr(), block_.ptr(), *flow_, block_->get_child_nodes_slice()));
    ASSERT_EQ(flow_->runs.length(), 1u);
    // One glyph for each letter of "HIH"; the out-of-range run further down relies on the count
    // being three.
    ASSERT_EQ(flow_->runs[0].glyph_count, 3);
  }

  // The colour is a color_ref, whose byte order differs from gool::argb: 0x00FF0000 is blue here
  // but would be red as an argb.
  static tool::handle<html::shadow_def> shadow(int dx, int dy, int blur, gool::color_ref color) {
    tool::handle<html::shadow_def> s(new html::shadow_def());
    s->offset_x = html::length::from_int(dx, html::length::px);
    s->offset_y = html::length::from_int(dy, html::length::px);
    s->blur = html::length::from_int(blur, html::length::px);
    s->color = color;
    return s;
  }

  // Grayscale text gives the channels of a pixel the same coverage, so edges are plain mixes of
  // ink and white and the colour predicates can judge them. The style is passed at draw time, so a
  // test can change style_ between calls without analysing the flow again.
  tool::handle<gool::bitmap> draw_run(const html::tflow::text_run& run, gool::pointf origin, gool::argb color) {
    return draw(120, 60, white, [&](d2d::graphics& g) {
      g.set_text_grayscale();
      app()->screen_pixels(view_.ptr(), &g, *flow_, run, origin, color, style_.ptr());
    });
  }

  tool::handle<glyph_run_view> view_;
  // Also the used style of block_, so a change made by a test is seen through both.
  tool::handle<html::style> style_;
  html::element_handle block_;
  tool::handle<html::tflow::text_flow> flow_;
};

TEST_F(Direct2DGlyphRunDrawing, RunInksOnItsBaselineInTheColourAndNowhereElse) {
  auto b = draw_run(flow_->runs[0], {10, 40}, red);
  // Antialiased edge pixels count as ink too, hence the tolerances of a pixel or two below.
  glyph_ink ink = glyph_ink_where(b.ptr(), [](gool::argb c) { return c != white; });
  ASSERT_FALSE(ink.empty());
  // The run starts at x = 10 and the H's stem begins about a pixel further on.
  EXPECT_NEAR(ink.left, 11, 2);
  EXPECT_NEAR(ink.bottom, 40, 1);
  EXPECT_NEAR(ink.top, 40 - 15, 2);  // the capital height of DejaVu Sans at 20 px
  EXPECT_GT(ink.right, ink.left + 30) << "three capitals wide";
  EXPECT_LT(ink.right, 10 + 50);
  // The leftmost column may be only partly covered, so the solid colour is looked for one pixel
  // further in, at a row between the capitals' top near 25 and the baseline at 40.
  EXPECT_PIXEL(b.ptr(), ink.left + 1, 32, red);  // inside the first H's stem
}

TEST_F(Direct2DGlyphRunDrawing, TextShadowsDrawUnderTheRunAtTheirOffsets) {
  struct shadow_case {
    const char* name;
    gool::color_ref color;
    bool expect_blue;
  } cases[] = {
      {"own colour", gool::color_ref(0x00FF0000), true},  // packed: blue in byte 2
      {"text colour when unset", gool::color_unset, false},
  };
  for (const shadow_case& c : cases) {
    SCOPED_TRACE(c.name);
    // The run's origin (10, 40) puts the shadow's origin at (40, 50), so its first stem is
    // expected near x = 41, as far from its origin as the run's own stem is.
    style_->text_shadow = shadow(30, 10, 0, c.color);
    auto b = draw_run(flow_->runs[0], {10, 40}, red);
    glyph_ink text = glyph_ink_where(b.ptr(), [](gool::argb p) { return p != white; });
    ASSERT_FALSE(text.empty());
    EXPECT_NEAR(text.bottom, 50, 1) << "the shadow's baseline is 10 px lower";
    // Origin 10, shadow offset 30 and at least 30 for the width of three capitals: ink past x = 70
    // can only come from the shadow.
    EXPECT_GT(text.right, 10 + 30 + 30);
    glyph_ink blue = glyph_ink_where(b.ptr(), glyph_bluish);
    if (c.expect_blue) {
      ASSERT_FALSE(blue.empty());
      EXPECT_NEAR(blue.left, 41, 2);
      EXPECT_NEAR(blue.bottom, 50, 1);
      // The run covers the shadow where they overlap.
      EXPECT_PIXEL(b.ptr(), 12, 32, red);
    } else {
      EXPECT_TRUE(blue.empty());
      // A shadow in the text colour is red as well, so the reddish ink must reach as far right as
      // all the ink does, give or take a pale edge column.
      EXPECT_NEAR(glyph_ink_where(b.ptr(), glyph_reddish).right, text.right, 1);
    }
  }
}

TEST_F(Direct2DGlyphRunDrawing, BlurredShadowWidensAndAHugeOneDrawsNothing) {
  auto inked = [](gool::argb p) { return p != white; };
  // Drawn before a shadow is set on style_, since draw_run reads the style on each call. The
  // temporary bitmap lives until the end of the statement, so the raw pointer is valid during the
  // scan.
  glyph_ink plain = glyph_ink_where(draw_run(flow_->runs[0], {10, 40}, red).ptr(), inked);
  // With zero offsets only the blur can carry ink beyond the plain run's bounds.
  style_->text_shadow = shadow(0, 0, 3, gool::color_ref(0x00FF0000));
  glyph_ink halo = glyph_ink_where(draw_run(flow_->runs[0], {10, 40}, red).ptr(), inked);
  ASSERT_FALSE(plain.empty());
  ASSERT_FALSE(halo.empty());
  EXPECT_LE(halo.left, plain.left - 1) << "the halo reaches past the first stem";
  EXPECT_GE(halo.bottom, plain.bottom + 1);
  // Offsets and blur of a million pixels must leave no blue on the bitmap, and must not stop the
  // run itself from being drawn.
  style_->text_shadow = shadow(-1000000, 1000000, 1000000, gool::color_ref(0x00FF0000));
  auto huge = draw_run(flow_->runs[0], {10, 40}, red);
  EXPECT_TRUE(glyph_ink_where(huge.ptr(), glyph_bluish).empty());
  EXPECT_FALSE(glyph_ink_where(huge.ptr(), glyph_reddish).empty());
}

TEST_F(Direct2DGlyphRunDrawing, RunsOutsideTheFlowOrWithoutAFontDrawNothing) {
  // A copy, so that the shared flow keeps its valid run; the same holds for the two runs below.
  html::tflow::text_run beyond = flow_->runs[0];
  beyond.first_glyph = 2;  // three glyphs from the last one
  html::tflow::text_run fontless = flow_->runs[0];
  fontless.font = nullptr;
  html::tflow::text_run empty = flow_->runs[0];
  // A negative count must be taken as nothing to draw, not turned into a huge unsigned length.
  empty.glyph_count = -5;
  for (const html::tflow::text_run* r : {&beyond, &fontless, &empty}) {
    auto b = draw_run(*r, {10, 40}, red);
    EXPECT_TRUE(glyph_ink_where(b.ptr(), [](gool::argb p) { return p != white; }).empty());
  }
}

TEST_F(Direct2DGlyphRunDrawing, ClassicRenderingModeStillInksTheRun) {
  // Read from the style at draw time, so the flow analysed in SetUp still serves. Only the colour
  // and the baseline are checked, not the exact outline.
  style_->font_rendering_mode = 1;
  auto b = draw_run(flow_->runs[0], {10, 40}, red);
  glyph_ink ink = glyph_ink_where(b.ptr(), glyph_reddish);
  ASSERT_FALSE(ink.empty());
  EXPECT_NEAR(ink.bottom, 40, 1);
}

TEST_F(Direct2DGlyphRunDrawing, WindowsForwardTheirTextRunsToTheApplication) {
  tool::handle<mswin::window> w = app()->create_window_object(html::window_params{});
  ASSERT_TRUE(w);
  auto b = draw(120, 60, white, [&](d2d::graphics& g) {
    g.set_text_grayscale();
    // The same run, origin and colour as the first test, but entering through the window instead
    // of the application.
    w->draw_text_run(&g, *flow_, flow_->runs[0], {10, 40}, red, style_.ptr());
  });
  EXPECT_FALSE(glyph_ink_where(b.ptr(), glyph_reddish).empty());
  // The plain view has no back end: nothing.
  auto none = draw(120, 60, white, [&](d2d::graphics& g) {
    // The qualified call picks the base class's version without virtual dispatch, so an override
    // in a derived view could not answer in its place.
    view_->html::view::draw_text_run(&g, *flow_, flow_->runs[0], {10, 40}, red, style_.ptr());
  });
  EXPECT_TRUE(glyph_ink_where(none.ptr(), [](gool::argb p) { return p != white; }).empty());
}

}  // namespace
}  // namespace mswin::testing
