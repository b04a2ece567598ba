// Glyph runs on the Direct2D surface, checked by their ink: where it lies, its colour, the
// halo around it, and runs whose sizes and glyphs mean nothing.
#include <cmath>
#include <limits>

#include "platform/windows/d2d/font.h"
#include "platform/windows/d2d_surface_fixture.h"

namespace mswin::testing {
namespace {

// Right and bottom are one past the last inked pixel. The inverted start lets the first pixel set
// every side, and right stays -1 when there is none.
struct ink_bounds {
  int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};

// Each pixel that is not exactly white counts, however faint, so the result includes antialiased
// edges and the palest part of a halo.
ink_bounds ink_of(gool::bitmap* b) {
  ink_bounds ink;
  for (int y = 0; y < b->height(); ++y)
    for (int x = 0; x < b->width(); ++x)
      if (b->pixels()[size_t(y * b->width() + x)] != white) {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x + 1);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
  return ink;
}

class Direct2DGlyphRuns : public Direct2DSurfaceFixture {
protected:
  // The glyph indices belong to this font's face and mean nothing in another one, so they are
  // looked up once the font exists.
  void SetUp() override {
    Direct2DSurfaceFixture::SetUp();
    ASSERT_NE(app(), nullptr);
    font_ = app()->create_font(u"DejaVu Sans", 20.0f, 400, false);
    ASSERT_TRUE(font_);
    glyphs_[0] = font_->glyph_index(U'H');
    glyphs_[1] = font_->glyph_index(U'I');
  }
  // The structure holds raw pointers to the face and to glyphs_, so the fixture must outlive the
  // drawing. Null advances make DirectWrite use the font's own widths, null offsets leave the
  // glyphs unshifted, and the even bidi level 0 means left to right.
  DWRITE_GLYPH_RUN run(float em) {
    return {static_cast<d2d::font*>(font_.ptr())->face(), em, 2, glyphs_, nullptr, nullptr, FALSE, 0};
  }
  tool::handle<gool::font> font_;
  UINT16 glyphs_[2] = {};
};

TEST_F(Direct2DGlyphRuns, InkLiesOnTheBaselineInTheColour) {
  auto b = draw(60, 40, white, [&](d2d::graphics& g) {
    g.set_text_grayscale();
    g.draw_glyph_run(run(20), DWRITE_MEASURING_MODE_NATURAL, {5, 30}, red);
  });
  ink_bounds ink = ink_of(b.ptr());
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.left, 5);
  EXPECT_LE(ink.left, 8);
  EXPECT_LE(ink.bottom, 31);
  EXPECT_GE(ink.bottom, 29);
  EXPECT_NEAR(ink.top, 30 - 15, 2);  // the capital height of DejaVu Sans at 20 px
  // One column in from the edge, which may be only partly covered.
  EXPECT_PIXEL(b.ptr(), ink.left + 1, 25, red);  // inside the H's stem
}

TEST_F(Direct2DGlyphRuns, HaloWidensTheInkInAFadedColour) {
  auto plain = draw(80, 50, white, [&](d2d::graphics& g) {
    g.draw_glyph_run(run(20), DWRITE_MEASURING_MODE_NATURAL, {20, 35}, red);
  });
  auto halo = draw(80, 50, white, [&](d2d::graphics& g) {
    g.draw_glyph_run_with_halo(run(20), DWRITE_MEASURING_MODE_NATURAL, {20, 35}, red, 3);
  });
  ink_bounds a = ink_of(plain.ptr()), b = ink_of(halo.ptr());
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_LE(b.left, a.left - 1);
  EXPECT_GE(b.right, a.right + 1);
  EXPECT_LE(b.top, a.top - 1);
  // The leftmost column at half height is the outer rim of the halo beside the H's stem. Red over
  // white keeps the red channel at 0xFF at whatever strength, so only the lower channels can show
  // how faint it is.
  gool::argb edge = at(halo.ptr(), b.left, (b.top + b.bottom) / 2);
  EXPECT_EQ(edge & 0xFF0000, 0xFF0000u) << std::hex << edge;
  EXPECT_GT(edge & 0xFF, 0x40u) << "faint, so white shows through";
  // A radius past 64 fades an opaque colour to nothing: no pass is drawn.
  auto huge = draw(80, 50, white, [&](d2d::graphics& g) {
    g.draw_glyph_run_with_halo(run(20), DWRITE_MEASURING_MODE_NATURAL, {20, 35}, red, 1e9f);
  });
  EXPECT_TRUE(ink_of(huge.ptr()).empty());
}

TEST_F(Direct2DGlyphRuns, SizesAndGlyphsThatMeanNothing) {
  auto face = static_cast<d2d::font*>(font_.ptr())->face();
  // Valid indices end at the glyph count minus one, so the second glyph names none in this face.
  UINT16 past_the_face[2] = {0xFFFD, UINT16(face->GetGlyphCount() + 5)};
  auto b = draw(60, 40, white, [&](d2d::graphics& g) {
    // Zero, negative, huge, infinite and NaN sizes each go through the plain and the halo path, as
    // either could pass them on to Direct2D.
    for (float em : {0.0f, -20.0f, 1e30f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
      DWRITE_GLYPH_RUN r = run(em);
      g.draw_glyph_run(r, DWRITE_MEASURING_MODE_NATURAL, {5, 30}, red);
      g.draw_glyph_run_with_halo(r, DWRITE_MEASURING_MODE_GDI_CLASSIC, {5, 30}, red, 2);
    }
    DWRITE_GLYPH_RUN odd = run(12);
    odd.glyphIndices = past_the_face;
    g.draw_glyph_run_with_halo(odd, DWRITE_MEASURING_MODE_NATURAL, {5, 30}, red, 2);
    // Valid glyphs this time, with a NaN and a far-off coordinate for the origin and a negative
    // halo radius.
    g.draw_glyph_run_with_halo(run(12), DWRITE_MEASURING_MODE_NATURAL, {std::nanf(""), 1e20f}, red, -4);
  });
  // No pixel is compared: the test asks only that each call returns and the surface can be
  // finished.
  SUCCEED();
}

}  // namespace
}  // namespace mswin::testing
