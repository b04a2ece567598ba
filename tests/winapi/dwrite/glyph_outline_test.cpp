// Glyph outlines into a Direct2D sink: placed along the advances (leftwards for right to
// left), y growing downwards, at the em size; ids past the face outline glyph 0.
#include "winapi/dwrite/dwrite_fixture.h"

using namespace dwrite_test;

namespace {

// Outlines are judged by their bounding boxes. outline_bounds writes a glyph run into a fresh path
// geometry and returns its bounds; the sink must be closed first, as a geometry still being
// written has no bounds to give. The tests compare these boxes with the design metrics and with
// each other, while the last one hands bad sizes to a sink directly.
D2D1_RECT_F outline_bounds(IDWriteFontFace* f, float em, const std::vector<UINT16>& glyphs, const FLOAT* advances,
                           BOOL rtl) {
  ptr<ID2D1Factory> d2d = d2d_test::make_factory();
  ptr<ID2D1PathGeometry> g;
  EXPECT_EQ(d2d->CreatePathGeometry(g.out()), S_OK);
  ptr<ID2D1GeometrySink> sink;
  EXPECT_EQ(g->Open(sink.out()), S_OK);
  EXPECT_EQ(f->GetGlyphRunOutline(em, glyphs.data(), advances, nullptr, UINT32(glyphs.size()), FALSE, rtl, sink.get()),
            S_OK);
  EXPECT_EQ(sink->Close(), S_OK);
  D2D1_RECT_F b{};
  g->GetBounds(nullptr, &b);
  return b;
}

TEST(GlyphOutlines, FollowTheAdvancesAtTheEmSize) {
  ptr<IDWriteFontFace> f = face(u"DejaVu Sans");
  UINT32 h = 'H';
  UINT16 glyph;
  ASSERT_EQ(f->GetGlyphIndices(&h, 1, &glyph), S_OK);
  DWRITE_GLYPH_METRICS m;
  ASSERT_EQ(f->GetDesignGlyphMetrics(&glyph, 1, &m), S_OK);
  const float em = 2048;  // one design unit per unit
  D2D1_RECT_F one = outline_bounds(f.get(), em, {glyph}, nullptr, FALSE);
  EXPECT_NEAR(one.left, m.leftSideBearing, 0.5);
  // The ink ends where the right bearing begins. The advance is unsigned, and the cast keeps the
  // subtraction signed.
  EXPECT_NEAR(one.right, int(m.advanceWidth) - m.rightSideBearing, 0.5);
  EXPECT_NEAR(one.top, -1493, 0.5) << "the top of H above the baseline";
  EXPECT_NEAR(one.bottom, 0, 0.5);

  FLOAT advances[2] = {3000, 3000};
  D2D1_RECT_F two = outline_bounds(f.get(), em, {glyph, glyph}, advances, FALSE);
  // The second glyph starts one advance after the first, so the right edge moves by 3000; the last
  // advance has no glyph after it and doesn't widen the box.
  EXPECT_NEAR(two.right, one.right + 3000, 0.5);
  // One glyph is passed, so only the first advance counts. It is taken off before the glyph is
  // placed: ink that began at 200 begins at -2800.
  D2D1_RECT_F rtl = outline_bounds(f.get(), em, {glyph}, advances, TRUE);
  EXPECT_NEAR(rtl.left, one.left - 3000, 0.5) << "right to left: the glyph lies before the origin";
}

TEST(GlyphOutlines, IdsPastTheFaceOutlineGlyphZero) {
  ptr<IDWriteFontFace> f = face(u"DejaVu Sans");
  D2D1_RECT_F zero = outline_bounds(f.get(), 20, {0}, nullptr, FALSE);
  D2D1_RECT_F past = outline_bounds(f.get(), 20, {0xFFFD}, nullptr, FALSE);
  EXPECT_EQ(std::memcmp(&zero, &past, sizeof zero), 0);
  // Two empty outlines would also have compared equal above, so this shows that there was
  // something to compare.
  EXPECT_LT(zero.left, zero.right) << "glyph 0 has an outline";
}

TEST(GlyphOutlines, RefuseSizesThatAreNotPositiveAndFinite) {
  ptr<IDWriteFontFace> f = face(u"DejaVu Sans");
  UINT16 glyph = 36;
  ptr<ID2D1Factory> d2d = d2d_test::make_factory();
  ptr<ID2D1PathGeometry> g;
  ASSERT_EQ(d2d->CreatePathGeometry(g.out()), S_OK);
  ptr<ID2D1GeometrySink> sink;
  ASSERT_EQ(g->Open(sink.out()), S_OK);
  for (float em : {0.0f, -5.0f, NAN, INFINITY})
    EXPECT_EQ(f->GetGlyphRunOutline(em, &glyph, nullptr, nullptr, 1, FALSE, FALSE, sink.get()), E_INVALIDARG) << em;
  // A Direct2D sink keeps an error from earlier drawing and returns it from Close, so S_OK here
  // means the refused calls left the sink usable.
  EXPECT_EQ(sink->Close(), S_OK);
}

}  // namespace
