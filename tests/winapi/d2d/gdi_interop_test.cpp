// The GDI face of render targets: a device context holding what was drawn, whose GDI drawing
// comes back into the target at ReleaseDC; refused outside a session and for targets made
// without GDI usage.
#include "winapi/d2d/d2d_fixture.h"

namespace {

using namespace d2d_test;

// Obtains the GDI interface of a render target, takes a device context from it inside a BeginDraw
// and EndDraw session, and follows pixels both ways: target to context at GetDC, context to target
// at ReleaseDC. What the context shows is read with dc_pixel, what came back with expect_pixels. A
// context is handed out one at a time and is given back before the session ends. The query itself
// succeeds even for targets that refuse GetDC, so refusals are looked for there.
ptr<ID2D1GdiInteropRenderTarget> interop_of(ID2D1RenderTarget* t) {
  ptr<ID2D1GdiInteropRenderTarget> g;
  EXPECT_EQ(t->QueryInterface(IID_ID2D1GdiInteropRenderTarget, g.out_void()), S_OK);
  return g;
}

// The pixel at (x, y) of what a device context shows, read by BitBlt.
uint32_t dc_pixel(HDC dc, int x, int y) {
  dib_target probe(1, 1);
  EXPECT_TRUE(BitBlt(probe.dc(), 0, 0, 1, 1, dc, x, y, SRCCOPY));
  return probe.pixel(0, 0);
}

TEST(GdiInterop, GdiDrawsOnWhatTheTargetDrew) {
  dib_target t(8, 8);
  auto g = interop_of(t.target.get());
  t.target->BeginDraw();
  D2D1_COLOR_F r = color(red);
  t.target->Clear(&r);
  HDC dc = nullptr;
  ASSERT_EQ(g->GetDC(D2D1_DC_INITIALIZE_MODE_COPY, &dc), S_OK);
  EXPECT_EQ(dc_pixel(dc, 3, 3), red) << "the copy holds what was drawn";
  HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
  RECT part{0, 0, 4, 4};
  FillRect(dc, &part, b);
  // The update rectangle is smaller than the area painted blue, and just its part is taken back.
  // That is why (1, 1) turns blue while (3, 3), painted in the context too, stays red in the
  // target.
  RECT update{0, 0, 2, 2};
  ASSERT_EQ(g->ReleaseDC(&update), S_OK);
  EXPECT_EQ(t.target->EndDraw(), S_OK);
  DeleteObject(b);
  expect_pixels(t, {{1, 1, blue}, {3, 3, red}, {6, 6, red}});

  t.target->BeginDraw();
  ASSERT_EQ(g->GetDC(D2D1_DC_INITIALIZE_MODE_CLEAR, &dc), S_OK);
  // This pixel was red at the end of the first session, so a transparent one shows that the
  // target's content was not copied in.
  EXPECT_EQ(dc_pixel(dc, 6, 6), transparent) << "cleared";
  // Without an update rectangle the whole surface comes back, which wipes the red and blue left in
  // the target.
  ASSERT_EQ(g->ReleaseDC(nullptr), S_OK);
  EXPECT_EQ(t.target->EndDraw(), S_OK);
  expect_pixels(t, {{1, 1, transparent}, {6, 6, transparent}});
}

TEST(GdiInterop, Refusals) {
  dib_target t(4, 4);
  auto g = interop_of(t.target.get());
  // Starts as a non-null value so that the check after the failed GetDC proves it was set to null.
  HDC dc = reinterpret_cast<HDC>(&t);
  EXPECT_EQ(g->GetDC(D2D1_DC_INITIALIZE_MODE_COPY, &dc), D2DERR_WRONG_STATE) << "outside a session";
  EXPECT_EQ(dc, nullptr);
  EXPECT_EQ(g->ReleaseDC(nullptr), D2DERR_WRONG_STATE) << "nothing handed out";
  t.target->BeginDraw();
  ASSERT_EQ(g->GetDC(D2D1_DC_INITIALIZE_MODE_COPY, &dc), S_OK);
  HDC second = nullptr;
  EXPECT_EQ(g->GetDC(D2D1_DC_INITIALIZE_MODE_COPY, &second), D2DERR_WRONG_STATE) << "one at a time";
  // A null pointer is reported as a bad argument even while a context is out, so the argument is
  // checked before the state.
  EXPECT_EQ(g->GetDC(D2D1_DC_INITIALIZE_MODE_COPY, nullptr), E_INVALIDARG);
  EXPECT_EQ(g->ReleaseDC(nullptr), S_OK);
  // The refused calls above do not fail the session.
  EXPECT_EQ(t.target->EndDraw(), S_OK);

  D2D1_RENDER_TARGET_PROPERTIES plain = dc_properties();
  plain.usage = D2D1_RENDER_TARGET_USAGE_NONE;
  dib_target without(4, 4, true, plain);
  // The interface is there without GDI usage as well; the refusal comes from GetDC, and EndDraw
  // still succeeds.
  auto h = interop_of(without.target.get());
  without.target->BeginDraw();
  EXPECT_EQ(h->GetDC(D2D1_DC_INITIALIZE_MODE_COPY, &dc), D2DERR_TARGET_NOT_GDI_COMPATIBLE);
  EXPECT_EQ(without.target->EndDraw(), S_OK);
}

TEST(GdiInterop, CompatibleTargetsByTheirOption) {
  dib_target t(4, 4);
  struct {
    const char* name;
    D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS options;
    HRESULT expected;
  } cases[] = {
      {"GDI-compatible", D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_GDI_COMPATIBLE, S_OK},
      {"plain", D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_NONE, D2DERR_TARGET_NOT_GDI_COMPATIBLE},
  };
  for (const auto& c : cases) {
    ptr<ID2D1BitmapRenderTarget> compatible;
    // With 6 by 5 pixels, (5, 4) read below is the last pixel, so the copy has to span the whole
    // target.
    D2D1_SIZE_F size{6, 5};
    ASSERT_EQ(t.target->CreateCompatibleRenderTarget(&size, nullptr, nullptr, c.options, compatible.out()), S_OK);
    auto g = interop_of(compatible.get());
    compatible->BeginDraw();
    D2D1_COLOR_F green_colour = color(green);
    compatible->Clear(&green_colour);
    HDC dc = nullptr;
    EXPECT_EQ(g->GetDC(D2D1_DC_INITIALIZE_MODE_COPY, &dc), c.expected) << c.name;
    // dc stays null in the refused case, so a context is read and released just where one was
    // handed out.
    if (dc) {
      EXPECT_EQ(dc_pixel(dc, 5, 4), green) << c.name;
      EXPECT_EQ(g->ReleaseDC(nullptr), S_OK);
    }
    EXPECT_EQ(compatible->EndDraw(), S_OK) << c.name;
  }
}

}  // namespace
