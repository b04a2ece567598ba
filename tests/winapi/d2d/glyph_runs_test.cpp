// Glyph runs by their ink: placed by the origin and advances, right to left for odd bidi
// levels, coloured by the brush, grey or aliased edges as the text antialias mode says, ids
// past the face drawn as glyph 0, and sizes that are zero, negative, huge or not finite.
#include <mutex>
#include <thread>

#include "winapi/dwrite/dwrite_fixture.h"

using namespace d2d_test;

namespace {

struct run_of {
  ptr<IDWriteFontFace> face = dwrite_test::face(u"DejaVu Sans");
  std::vector<UINT16> glyphs;
  std::vector<FLOAT> advances;
  DWRITE_GLYPH_RUN run{};

  run_of(const char* text, float em, UINT32 bidi_level = 0) {
    for (const char* c = text; *c; ++c) {
      UINT32 code = uint8_t(*c);
      UINT16 g = 0;
      face->GetGlyphIndices(&code, 1, &g);
      glyphs.push_back(g);
      DWRITE_GLYPH_METRICS m;
      face->GetDesignGlyphMetrics(&g, 1, &m);
      advances.push_back(em * m.advanceWidth / 2048.0f);
    }
    run = {face.get(), em, UINT32(glyphs.size()), glyphs.data(), advances.data(), nullptr, FALSE, bidi_level};
  }
};

// Pixels neither transparent nor fully opaque.
int partial_pixels(const dib_target& t) {
  int n = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      uint32_t a = t.pixel(x, y) >> 24;
      n += a != 0 && a != 0xFF;
    }
  return n;
}

TEST(GlyphRuns, InkSitsOnTheBaselineFromTheOrigin) {
  dib_target t(60, 40);
  auto b = t.brush(0xFF0000FF);
  run_of h("H", 20);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->DrawGlyphRun({10, 30}, &h.run, b.get()); }), S_OK);
  RECT ink = t.ink();
  // H: from 201 to 1339 design units across, 1493 up, at 20 / 2048 pixels per unit.
  EXPECT_NEAR(ink.left, 10 + 201 * 20 / 2048.0, 1);
  EXPECT_NEAR(ink.right, 10 + 1339 * 20 / 2048.0, 1);
  EXPECT_NEAR(ink.top, 30 - 1493 * 20 / 2048.0, 1);
  EXPECT_NEAR(ink.bottom, 29, 1);
  EXPECT_EQ(t.pixel(12, 25), 0xFF0000FFu) << "the left stem, in the brush's colour";
  EXPECT_GT(partial_pixels(t), 0) << "grey antialiasing";
}

TEST(GlyphRuns, OddBidiLevelsRunLeftFromTheOrigin) {
  dib_target t(80, 40);
  auto b = t.brush(0xFF000000);
  run_of ltr("HH", 20), rtl("HH", 20, 1);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->DrawGlyphRun({40, 30}, &rtl.run, b.get()); }), S_OK);
  RECT left = t.ink();
  EXPECT_LT(left.right, 40);
  EXPECT_GT(left.left, 40 - 2 * 15 - 1) << "two advances of H";
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              rt->Clear();
              rt->DrawGlyphRun({40, 30}, &ltr.run, b.get());
            }),
            S_OK);
  EXPECT_GT(t.ink().left, 40);
}

TEST(GlyphRuns, AliasedTextHasNoGreyEdges) {
  dib_target t(60, 40);
  auto b = t.brush(0xFF000000);
  run_of text("Aw", 20);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              rt->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_ALIASED);
              rt->DrawGlyphRun({5, 30}, &text.run, b.get(), DWRITE_MEASURING_MODE_GDI_CLASSIC);
            }),
            S_OK);
  EXPECT_NE(t.ink().right, -1);
  EXPECT_EQ(partial_pixels(t), 0);
}

TEST(GlyphRuns, IdsPastTheFaceDrawAsGlyphZero) {
  dib_target a(40, 40), b(40, 40);
  auto ba = a.brush(0xFF000000), bb = b.brush(0xFF000000);
  run_of zero("x", 20), past("x", 20);
  zero.glyphs[0] = 0;
  past.glyphs[0] = 0xFFFD;
  a.draw([&](ID2D1RenderTarget* rt) { rt->DrawGlyphRun({5, 30}, &zero.run, ba.get()); });
  b.draw([&](ID2D1RenderTarget* rt) { rt->DrawGlyphRun({5, 30}, &past.run, bb.get()); });
  ASSERT_NE(a.ink().right, -1);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
}

TEST(GlyphRuns, SizesThatDrawNothingAndSizesTooLargeForGlyphImages) {
  dib_target t(40, 40);
  auto b = t.brush(0xFF000000);
  for (float em : {0.0f, -12.0f, NAN, INFINITY}) {
    run_of text("H", em);
    EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->DrawGlyphRun({5, 30}, &text.run, b.get()); }), S_OK) << em;
  }
  EXPECT_EQ(t.ink().right, -1);
  // An em of a million pixels: the surface lies inside the left stem of H (201 to 402 design
  // units across), 100,000 pixels above the baseline.
  run_of huge("H", 1e6f);
  const float middle_of_stem = 301 * 1e6f / 2048;
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->DrawGlyphRun({20 - middle_of_stem, 100020}, &huge.run, b.get()); }),
            S_OK);
  EXPECT_EQ(t.pixel(20, 20), 0xFF000000u);
  // Glyphs placed past the device limit are left out, never wrapped onto the surface.
  run_of far("HHHH", 20);
  t.draw([](ID2D1RenderTarget* rt) { rt->Clear(); });
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->DrawGlyphRun({16777216.0f + 5, 30}, &far.run, b.get()); }), S_OK);
  EXPECT_EQ(t.ink().right, -1);
}

TEST(GlyphRuns, ThreadsDrawWithOneFaceAtOnce) {
  run_of shared("Hamburgefonstiv", 14);
  std::vector<std::thread> threads;
  std::atomic<int> same{0};
  RECT first{};
  std::mutex lock;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      dib_target t(160, 30);
      auto b = t.brush(0xFF000000);
      for (int k = 0; k < 10; ++k) {
        t.draw([&](ID2D1RenderTarget* rt) {
          rt->Clear();
          rt->DrawGlyphRun({2, 20}, &shared.run, b.get());
        });
        DWRITE_GLYPH_METRICS m;
        shared.face->GetDesignGlyphMetrics(shared.glyphs.data(), 1, &m);
      }
      RECT ink = t.ink();
      std::lock_guard<std::mutex> guard(lock);
      if (!first.right) first = ink;
      same += std::memcmp(&ink, &first, sizeof ink) == 0 && ink.right > 100;
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(same, 8);
}

}  // namespace
