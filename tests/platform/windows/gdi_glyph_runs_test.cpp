// GDI+ glyph runs: one baseline position per glyph in either direction, runs past the fixed
// buffer, runs outside the flow's arrays; and the glyphs drawn with the style's text shadows
// first, in their order.
#include "gool/bitmap.h"
#include "html/css/shadow_def.h"
#include "platform/windows/application_fixture.h"
#include "platform/windows/gdi/application.h"
#include "platform/windows/gdi/font.h"
#include "platform/windows/gdi/glyph_runs.h"

namespace mswin::testing {
namespace {

// A flow of `count` glyphs of advance 10, each glyph's offsets as given, and its one run.
struct glyph_flow {
  html::tflow::text_flow flow;
  html::tflow::text_run run;
  // Glyph index 1 is only a filler for the position cases, which draw nothing; the drawing test
  // passes a real index.
  glyph_flow(size_t count, bool rtl, html::tflow::glyph_offset offset = {}, uint16_t glyph = 1) {
    for (size_t i = 0; i < count; ++i) {
      flow.glyph_data.push(glyph);
      flow.advances.push(10.0f);
      flow.glyph_offsets.push(offset);
    }
    run.glyph_count = int32_t(count);
    // Odd bidi levels run right to left and even ones left to right, so 1 and 0 stand for the two
    // directions.
    run.set_level(rtl ? 1 : 0);
  }
};

// The origin is (100, 50) and each advance is 10. Left to right, the first glyph sits at 100.
// Right to left, its advance is taken off first, giving 90. An offset of {2, 3} moves along the
// run and up: 100 + 2 = 102 or 90 - 2 = 88, and 50 - 3 = 47, as Y grows downwards.
TEST(GdiGlyphPositions, EachGlyphHasItsBaselinePosition) {
  struct position_case {
    const char* name;
    size_t count;
    bool rtl;
    html::tflow::glyph_offset offset;
    std::vector<float> x;  // of the first glyphs
    float y;
  } cases[] = {
      {"left to right", 3, false, {}, {100, 110, 120}, 50},
      {"right to left ends the first glyph at the origin", 3, true, {}, {90, 80, 70}, 50},
      {"offsets along the run and upwards", 3, false, {2, 3}, {102, 112, 122}, 47},
      {"right to left, the advance offset runs leftwards", 2, true, {2, 3}, {88, 78}, 47},
      {"past the fixed buffer", 300, false, {}, {100, 110}, 50},
  };
  for (const position_case& c : cases) {
    SCOPED_TRACE(c.name);
    glyph_flow f(c.count, c.rtl, c.offset);
    gdi::glyph_positions at;
    ASSERT_TRUE(at.place(f.flow, f.run, {100, 50}));
    // Fatal on a mismatch, because the reads below index up to count - 1.
    ASSERT_EQ(at.size(), c.count);
    for (size_t i = 0; i < c.x.size(); ++i) {
      EXPECT_FLOAT_EQ(at.data()[i].X, c.x[i]) << i;
      EXPECT_FLOAT_EQ(at.data()[i].Y, c.y) << i;
    }
    // Checks the far end, which the 300-glyph case's short x list leaves out: 100 + 10 * 299 =
    // 3090. Right to left has one more advance to take off, so three glyphs end at 100 - 30 = 70.
    float last = c.rtl ? 100 - 10.0f * float(c.count) : 100 + 10.0f * float(c.count - 1);
    EXPECT_FLOAT_EQ(at.data()[c.count - 1].X, last + (c.rtl ? -c.offset.advance_offset : c.offset.advance_offset));
    gdi::glyph_positions shifted;
    shifted.copy_shifted(at, 5, -1);
    EXPECT_FLOAT_EQ(shifted.data()[c.count - 1].X, at.data()[c.count - 1].X + 5);
    EXPECT_FLOAT_EQ(shifted.data()[0].Y, c.y - 1);
  }
  glyph_flow f(3, false);
  // Glyphs 1 to 3 are asked of a flow that holds 0 to 2; place() must refuse and leave no
  // positions behind.
  f.run.first_glyph = 1;
  gdi::glyph_positions at;
  EXPECT_FALSE(at.place(f.flow, f.run, {0, 0})) << "a run beyond the flow's glyphs";
  EXPECT_EQ(at.size(), 0u);
}

class GdiGlyphRuns : public ApplicationFixture {};

// The dominant colour's channel under the glyph ink of a column band: 'r', 'b', 'k' or '-'.
char band_colour(gool::bitmap& b, int from, int to) {
  int red = 0, blue = 0, black = 0;
  for (int y = 0; y < b.get_size().height; ++y)
    for (int x = from; x < to; ++x) {
      gool::argb p = b.pixels()[size_t(y) * size_t(b.get_size().width) + size_t(x)];
      int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), bl = int(p & 0xFF);
      // The thresholds are strict, so white background and blended edge pixels count for no
      // colour.
      if (r > 200 && g < 60 && bl < 60) ++red;
      if (bl > 200 && r < 60 && g < 60) ++blue;
      if (r < 60 && g < 60 && bl < 60) ++black;
    }
  if (!red && !blue && !black) return '-';
  // Red must beat both others and blue must beat black, so ties fall towards 'k': 5 red, 5 blue
  // and 0 black give 'b', while 5 blue and 5 black give 'k'.
  return red > blue && red > black ? 'r' : blue > black ? 'b' : 'k';
}

TEST_F(GdiGlyphRuns, ShadowsComeFirstInTheirOrderThenTheText) {
  winapi_testing::set_command_line(u"velko.exe trovex-gfx=gdi");
  application* app = application::instance();
  ASSERT_NE(dynamic_cast<gdi::application*>(app), nullptr);
  tool::handle<gool::font> f = app->create_font(u"DejaVu Sans", 20, 400, false, 1);
  auto* font = dynamic_cast<gdi::font*>(f.ptr());
  ASSERT_TRUE(font && font->realized());
  HDC dc = CreateCompatibleDC(nullptr);
  // GetGlyphIndicesW looks characters up in the font selected into the DC.
  HGDIOBJ old = SelectObject(dc, font->hfont());
  WORD glyph = 0;
  ASSERT_EQ(GetGlyphIndicesW(dc, u"H", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS), 1u);
  // The font object still owns its HFONT, so it is deselected before the DC goes and not deleted
  // here.
  SelectObject(dc, old);
  DeleteDC(dc);

  glyph_flow run(1, false, {}, glyph);
  run.run.font = f;
  // Red 30 pixels on, then blue at the same place over it; the text itself stays at 10.
  tool::handle<html::style> s(new html::style());
  tool::handle<html::shadow_def> red(new html::shadow_def()), blue(new html::shadow_def());
  for (auto* shadow : {red.ptr(), blue.ptr()}) {
    shadow->offset_x = html::length::from_number(30, html::length::px);
    shadow->offset_y = html::length::from_number(0, html::length::px);
  }
  red->color = gool::make_packed(255, 0, 0);
  blue->color = gool::make_packed(0, 0, 255);
  // The list runs red, then blue. Both land at 10 + 30 = 40, so the last band reads 'b' only if
  // blue is drawn second; the reverse order would leave 'r'.
  red->next = blue;
  s->text_shadow = red;

  struct draw_case {
    const char* name;
    const html::style* style;
    const char* bands;  // the colours of the columns 0-10, 10-30, 30-40, 40-60
  } cases[] = {
      {"the text alone", nullptr, "-k--"},
      {"two shadows, the later over the earlier, the text over neither", s.ptr(), "-k-b"},
  };
  for (const draw_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh white bitmap, so no ink carries over from the case before.
    tool::handle<gool::bitmap> b(new gool::bitmap({80, 40}, true, true));
    tool::handle<gool::graphics> g = app->create_bits_graphics(b.ptr(), 0xFFFFFFFF);
    ASSERT_TRUE(gdi::draw_glyph_run(nullptr, g.ptr(), run.flow, run.run, {10, 30}, 0xFF000000, c.style));
    // The graphics is let go before the pixels are read, so that the reading comes after the
    // drawing is over.
    g = nullptr;
    std::string bands{band_colour(*b, 0, 10), band_colour(*b, 10, 30), band_colour(*b, 30, 40), band_colour(*b, 40, 60)};
    EXPECT_EQ(bands, c.bands);
  }
  // Not a GDI+ font: nothing is drawn.
  run.run.font = nullptr;
  tool::handle<gool::bitmap> b(new gool::bitmap({80, 40}, true, true));
  tool::handle<gool::graphics> g = app->create_bits_graphics(b.ptr(), 0xFFFFFFFF);
  EXPECT_FALSE(gdi::draw_glyph_run(nullptr, g.ptr(), run.flow, run.run, {10, 30}, 0xFF000000, nullptr));
}

}  // namespace
}  // namespace mswin::testing
