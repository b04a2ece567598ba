// Colour glyph runs through the application that holds the colour-glyph factory: the layers of
// the colour-layer test font in their palette colours (index 0xFFFF in the text colour), each
// colour run at its own place along the run; the plain form draws the same run in the text
// colour alone; a run without colour glyphs is drawn once.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/text_flow.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "platform/windows/d2d/text_analysis.h"
#include "platform/windows/d2d_surface_fixture.h"
#include "support/build_tree.h"

namespace mswin::testing {
namespace {

class color_glyph_view : public html::view {
public:
  explicit color_glyph_view(const char16_t* family) : family_(family) {}
  tool::handle<gool::font> get_font(const html::style*) override {
    return application::instance()->create_font(family_, 20.0f, 400, false);
  }

private:
  const char16_t* family_;
};

class Direct2DColorGlyphs : public Direct2DSurfaceFixture {
protected:
  // The text shaped in the family at 20 px.
  void shape(const char16_t* family, const char16_t* text) {
    view_ = new color_glyph_view(family);
    style_ = new html::style();
    style_->display = html::style::display_block;
    style_->visibility = html::style::visible;
    style_->font_family = tool::ustring(family);
    block_ = new html::element(html::tag::id_p);
    block_->used_style = style_;
    block_->append_child(html::node_handle(new html::text(text)), nullptr);
    flow_ = new html::tflow::text_flow();
    ASSERT_TRUE(d2d::analyze_text_flow(view_.ptr(), block_.ptr(), *flow_, block_->get_child_nodes_slice()));
  }
  void add_colr_font() {
    std::ifstream in(colr_test_font_path(), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(bytes.empty()) << colr_test_font_path();
    ASSERT_TRUE(app()->add_memory_font(tool::bytes(bytes.data(), bytes.size()), u"Colr Test", 400, false));
  }
  // The runs one after the other from (10, 40) in the colour, by the application's own form or
  // the plain one.
  tool::handle<gool::bitmap> draw_runs(gool::argb color, bool plain = false) {
    return draw(100, 60, white, [&](d2d::graphics& g) {
      g.set_text_grayscale();
      gool::pointf at{10, 40};
      for (const html::tflow::text_run& r : flow_->runs) {
        if (plain) app()->d2d::application::screen_pixels(view_.ptr(), &g, *flow_, r, at, color, style_.ptr());
        else app()->screen_pixels(view_.ptr(), &g, *flow_, r, at, color, style_.ptr());
        for (int32_t i = 0; i < r.glyph_count; ++i) at.x += flow_->advances[size_t(r.first_glyph + i)];
      }
    });
  }

  tool::handle<color_glyph_view> view_;
  tool::handle<html::style> style_;
  html::element_handle block_;
  tool::handle<html::tflow::text_flow> flow_;
};

// "A" is a block at 12..28; U+E000 a red layer at 31..39 and one in the text colour at 41..49;
// U+E001 a blue layer at 51..69; all from 26 to 40 in y.
TEST_F(Direct2DColorGlyphs, LayersTakeTheirPaletteColoursAndTheTextColourEachAtItsPlace) {
  ASSERT_NE(app()->write_factory4(), nullptr);
  add_colr_font();
  shape(u"Colr Test", u"A\uE000\uE001");
  struct {
    bool plain;
    gool::argb a, left, right, last;
  } cases[] = {{false, green, red, green, blue}, {true, green, green, green, green}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain ? "plain form" : "colour form");
    auto b = draw_runs(green, c.plain);
    EXPECT_PIXEL(b.ptr(), 20, 33, c.a);
    EXPECT_PIXEL(b.ptr(), 35, 33, c.left);
    EXPECT_PIXEL(b.ptr(), 45, 33, c.right);
    EXPECT_PIXEL(b.ptr(), 60, 33, c.last);
    EXPECT_PIXEL(b.ptr(), 40, 33, c.plain ? green : white) << "the gap between the two layers";
  }
}

TEST_F(Direct2DColorGlyphs, ARunWithoutColourGlyphsIsDrawnOnce) {
  ASSERT_NE(app()->write_factory4(), nullptr);
  add_colr_font();
  shape(u"Colr Test", u"AA");
  // Half-transparent red drawn twice would come out darker than half.
  auto b = draw_runs(0x80FF0000);
  EXPECT_PIXEL(b.ptr(), 20, 33, 0xFFFF7F7F);
}

TEST_F(Direct2DColorGlyphs, TheColourGlyphFactoryCanBeRefused) {
  winapi_testing::fail_graphics_creation(winapi_testing::graphics_creation::color_glyph_factory, true);
  ASSERT_NE(app(), nullptr);
  EXPECT_EQ(app()->write_factory4(), nullptr);
}

}  // namespace
}  // namespace mswin::testing
