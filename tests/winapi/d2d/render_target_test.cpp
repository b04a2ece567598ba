// Render targets: drawing into a DIB section through BindDC (directly, and through a buffer
// for bottom-up sections and rectangles past the bitmap), compatible targets sharing the
// device, the device-context face, state blocks and transforms, resolution, and the failures
// EndDraw reports.
#include <cmath>
#include <thread>
#include <vector>

#include "winapi/d2d/d2d_fixture.h"
#include "winapi_testing.h"

using namespace d2d_test;

namespace {

TEST(RenderTarget, FillsTheBoundSectionsBitsInBothRowOrders) {
  for (bool top_down : {true, false}) {
    SCOPED_TRACE(top_down ? "top-down" : "bottom-up");
    dib_target t(20, 10, top_down);
    auto b = t.brush(red);
    EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->FillRectangle(D2D1_RECT_F{2, 1, 6, 3}, b.get()); }), S_OK);
    // Right and bottom edges are exclusive, so the fill covers columns 2 to 5 and rows 1 and 2,
    // and the probes sit on both sides of those edges. The rectangle is off centre on purpose:
    // with the rows upside down it would land in rows 7 and 8 and the probes would miss it.
    expect_pixels(t, {{2, 1, red}, {5, 2, red}, {6, 2, transparent}, {2, 3, transparent}, {2, 0, transparent}});
  }
}

TEST(RenderTarget, KeepsWhatTheSectionHeldAndDrawsOnlyInTheBoundRectangle) {
  dib_target t(8, 8);
  // One blue pixel lies outside the rectangle bound below and one inside it, to show both that the
  // bitmap is left alone and that drawing blends with what it held.
  t.set_pixel(1, 1, blue);
  t.set_pixel(6, 6, blue);
  // Bound to a rectangle reaching past the bitmap: drawing lands at its offset, the part
  // outside the bitmap is dropped.
  RECT part{4, 4, 12, 12};
  ASSERT_EQ(t.target->BindDC(t.dc(), &part), S_OK);
  // The size is that of the bound rectangle, 8 by 8, although only 4 by 4 pixels of it lie on the
  // bitmap.
  EXPECT_EQ(t.target->GetPixelSize().width, 8u);
  auto b = t.brush(0x80FF0000);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->FillRectangle(D2D1_RECT_F{0, 0, 8, 8}, b.get()); }), S_OK);
  EXPECT_EQ(t.pixel(1, 1), blue) << "outside the rectangle";
  EXPECT_EQ(t.pixel(3, 3), transparent);
  EXPECT_TRUE(near_pixel(t.pixel(4, 4), 0x80800000));
  // Half red over opaque blue: red 0x80, blue 0xFF * (1 - 0x80 / 0xFF) = 0x7F, and the two alphas
  // add up to 0xFF. Target pixel (2, 2) lands here because of the offset of 4.
  EXPECT_TRUE(near_pixel(t.pixel(6, 6), 0xFF80007F)) << "drawn over what the bitmap held";
}

TEST(RenderTarget, BindingNeedsA32BitBitmapAndNoSessionOpen) {
  dib_target t(4, 4);
  HDC empty = CreateCompatibleDC(nullptr);  // holds the 1 x 1 monochrome stock bitmap
  RECT r{0, 0, 4, 4};
  EXPECT_EQ(t.target->BindDC(empty, &r), E_INVALIDARG);
  EXPECT_EQ(t.target->BindDC(t.dc(), nullptr), E_INVALIDARG);
  // Left is greater than right, which is refused rather than swapped.
  RECT backwards{4, 0, 0, 4};
  EXPECT_EQ(t.target->BindDC(t.dc(), &backwards), E_INVALIDARG);
  t.target->BeginDraw();
  EXPECT_EQ(t.target->BindDC(t.dc(), &r), D2DERR_WRONG_STATE);
  // The refused BindDC does not count as a drawing failure: the open session still ends with S_OK.
  EXPECT_EQ(t.target->EndDraw(), S_OK);
  DeleteDC(empty);
}

TEST(RenderTarget, AlphaIgnoredMakesTheDrawnPixelsOpaque) {
  dib_target t(4, 4, true, dc_properties(D2D1_ALPHA_MODE_IGNORE));
  auto b = t.brush(0x80FF0000);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              rt->Clear(color(0xFF000000));
              rt->FillRectangle(D2D1_RECT_F{0, 0, 2, 4}, b.get());
            }),
            S_OK);
  // The brush's alpha still weighs its colour against the black, giving red 0x80, but the stored
  // alpha is 0xFF. Column 3 is outside the fill and keeps the clear colour.
  EXPECT_TRUE(near_pixel(t.pixel(0, 0), 0xFF800000));
  EXPECT_EQ(t.pixel(3, 0), 0xFF000000u);
}

TEST(RenderTarget, CompatibleTargetsShareTheDeviceAndItsBitmaps) {
  dib_target t(16, 16);
  ptr<ID2D1BitmapRenderTarget> offscreen;
  ASSERT_EQ(t.target->CreateCompatibleRenderTarget(D2D1_SIZE_F{4, 4}, offscreen.out()), S_OK);
  ptr<ID2D1DeviceContext> offscreen_context;
  ASSERT_EQ(offscreen->QueryInterface(IID_ID2D1DeviceContext, offscreen_context.out_void()), S_OK);
  ptr<ID2D1Device> a, b;
  t.context->GetDevice(a.out());
  offscreen_context->GetDevice(b.out());
  ASSERT_TRUE(a && b);
  // Comparing the pointers is enough to show one device, since both were asked for as the same
  // interface.
  EXPECT_EQ(a.get(), b.get());

  // Drawn offscreen, then drawn on the first target with the offscreen bitmap.
  ptr<ID2D1SolidColorBrush> green;
  D2D1_COLOR_F c = color(0xFF00FF00);
  ASSERT_EQ(offscreen->CreateSolidColorBrush(&c, nullptr, green.out()), S_OK);
  offscreen->BeginDraw();
  offscreen->FillRectangle(D2D1_RECT_F{0, 0, 4, 4}, green.get());
  // The session has to end before the bitmap is used below, as drawing may be held back until
  // EndDraw.
  ASSERT_EQ(offscreen->EndDraw(), S_OK);
  ptr<ID2D1Bitmap> result;
  ASSERT_EQ(offscreen->GetBitmap(result.out()), S_OK);
  ptr<ID2D1Image> target_image;
  offscreen_context->GetTarget(target_image.out());
  // The bitmap handed out is the target's own image and not a copy. The cast only gives both
  // pointers one type to compare.
  EXPECT_EQ(static_cast<ID2D1Image*>(result.get()), target_image.get());
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->DrawBitmap(result.get(), D2D1_RECT_F{8, 8, 12, 12}); }), S_OK);
  EXPECT_EQ(t.pixel(9, 9), 0xFF00FF00u);
  EXPECT_EQ(t.pixel(7, 9), transparent);

  // The brush of the offscreen target draws here too (one device); one of another DC
  // target's device is refused.
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->FillRectangle(D2D1_RECT_F{0, 0, 1, 1}, green.get()); }), S_OK);
  dib_target other(4, 4);
  auto foreign = other.brush(red);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->FillRectangle(D2D1_RECT_F{0, 0, 4, 4}, foreign.get()); }),
            D2DERR_WRONG_RESOURCE_DOMAIN);
}

TEST(RenderTarget, AnswersTheDeviceContextFaceAsOneObject) {
  dib_target t(4, 4);
  ptr<IUnknown> from_target, from_context;
  ASSERT_EQ(t.target->QueryInterface(IID_IUnknown, from_target.out_void()), S_OK);
  ASSERT_EQ(t.context->QueryInterface(IID_IUnknown, from_context.out_void()), S_OK);
  // COM identity rests on IUnknown: two interface pointers belong to one object exactly when this
  // query gives the same address for both. Comparing the target and context pointers themselves
  // would prove nothing.
  EXPECT_EQ(from_target.get(), from_context.get());
  ptr<ID2D1DCRenderTarget> back;
  EXPECT_EQ(t.context->QueryInterface(IID_ID2D1DCRenderTarget, back.out_void()), S_OK);
  ptr<IUnknown> none;
  EXPECT_EQ(t.target->QueryInterface(IID_ID2D1Bitmap, none.out_void()), E_NOINTERFACE);
  // A refused query must leave the out pointer null, or its holder would release something it
  // never owned.
  EXPECT_FALSE(none);
  ptr<ID2D1Image> image;
  t.context->GetTarget(image.out());
  EXPECT_FALSE(image) << "a device-context target has no target image";
}

TEST(RenderTarget, TransformsComeBackExactlyAndStateBlocksRestoreThem) {
  dib_target t(4, 4);
  // Values that any recomputation would disturb: a tiny and a huge one, a neighbour of -3, and a
  // negative zero. They are compared by bytes because -0.0 == 0.0 would hide a lost sign.
  D2D1_MATRIX_3X2_F odd{0.1f, 1e-30f, -3.0000002f, 7.5f, 1e20f, -0.0f};
  t.target->SetTransform(&odd);
  D2D1_MATRIX_3X2_F read;
  t.target->GetTransform(&read);
  EXPECT_EQ(std::memcmp(&read, &odd, sizeof read), 0);

  ptr<ID2D1DrawingStateBlock> block;
  ASSERT_EQ(t.factory->CreateDrawingStateBlock(block.out()), S_OK);
  t.target->SetTags(7, 8);
  t.target->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
  t.target->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE);
  t.target->SaveDrawingState(block.get());
  // Everything set before the save is changed again, so the values read at the end can only have
  // come from the restore.
  t.target->SetTransform(D2D1_MATRIX_3X2_F{1, 0, 0, 1, 0, 0});
  t.target->SetTags(0, 0);
  t.target->SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
  t.target->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_CLEARTYPE);
  t.target->RestoreDrawingState(block.get());
  t.target->GetTransform(&read);
  EXPECT_EQ(std::memcmp(&read, &odd, sizeof read), 0);
  D2D1_TAG a, b;
  t.target->GetTags(&a, &b);
  EXPECT_EQ(a, 7u);
  EXPECT_EQ(b, 8u);
  EXPECT_EQ(t.target->GetAntialiasMode(), D2D1_ANTIALIAS_MODE_ALIASED);
  EXPECT_EQ(t.target->GetTextAntialiasMode(), D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE);
}

TEST(RenderTarget, TransformAndResolutionPlaceShapes) {
  dib_target t(20, 20);
  auto b = t.brush(red);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              // x' = 2x + 4 and y' = 2y, so the 2 by 2 square covers columns 4 to 7 and rows 0 to
              // 3. Moving before scaling would start it at column 8.
              rt->SetTransform(D2D1_MATRIX_3X2_F{2, 0, 0, 2, 4, 0});  // scale 2, then move right 4
              rt->FillRectangle(D2D1_RECT_F{0, 0, 2, 2}, b.get());
            }),
            S_OK);
  expect_pixels(t, {{4, 0, red}, {7, 3, red}, {8, 3, transparent}, {3, 0, transparent}});

  // 192 dots per inch: one device-independent pixel is two pixels.
  dib_target hi(20, 20, true, dc_properties(D2D1_ALPHA_MODE_PREMULTIPLIED, 192));
  auto hb = hi.brush(red);
  EXPECT_EQ(hi.target->GetSize().width, 10.0f);
  EXPECT_EQ(hi.draw([&](ID2D1RenderTarget* rt) { rt->FillRectangle(D2D1_RECT_F{1, 1, 2, 2}, hb.get()); }), S_OK);
  // The unit square from 1 to 2 covers pixels 2 and 3 both ways; pixel 4 is already past its
  // exclusive edge.
  expect_pixels(hi, {{2, 2, red}, {3, 3, red}, {4, 4, transparent}});
}

TEST(RenderTarget, DefaultResolutionIsTheScreens) {
  winapi_testing::set_screen_dpi(144, 144);
  ptr<ID2D1Factory> f = make_factory();
  ptr<ID2D1DCRenderTarget> target;
  // A resolution of 0 asks for the default, which is why the screen's 144 is expected back.
  D2D1_RENDER_TARGET_PROPERTIES p = dc_properties(D2D1_ALPHA_MODE_PREMULTIPLIED, 0);
  ASSERT_EQ(f->CreateDCRenderTarget(&p, target.out()), S_OK);
  float x, y;
  target->GetDpi(&x, &y);
  EXPECT_EQ(x, 144.0f);
  EXPECT_EQ(y, 144.0f);
  // The screen resolution is not tied to this test's objects, so it is put back for the tests that
  // follow.
  winapi_testing::set_screen_dpi(96, 96);
}

TEST(RenderTarget, EndDrawAnswersTheFirstFailureWithItsTags) {
  dib_target t(8, 8);
  auto b = t.brush(red);
  EXPECT_EQ(t.target->EndDraw(), D2DERR_WRONG_STATE) << "no session open";

  // Drawing outside a session fails the next session.
  t.target->FillRectangle(D2D1_RECT_F{0, 0, 8, 8}, b.get());
  EXPECT_EQ(t.draw([](ID2D1RenderTarget*) {}), D2DERR_WRONG_STATE);
  // The stray fill is dropped, not postponed into the next session.
  EXPECT_EQ(t.pixel(0, 0), transparent);
  EXPECT_EQ(t.draw([](ID2D1RenderTarget*) {}), S_OK) << "the failure is answered once";

  // After a failure the session draws nothing more; the tags are those of the failing call.
  t.target->BeginDraw();
  t.target->SetTags(11, 12);
  t.target->PopLayer();
  // Set after the failing PopLayer, these tags must not show up: EndDraw gives back 11 and 12,
  // which were in force at the failure.
  t.target->SetTags(13, 14);
  t.target->FillRectangle(D2D1_RECT_F{0, 0, 8, 8}, b.get());
  D2D1_TAG tag1 = 0, tag2 = 0;
  EXPECT_EQ(t.target->EndDraw(&tag1, &tag2), D2DERR_POP_CALL_DID_NOT_MATCH_PUSH);
  EXPECT_EQ(tag1, 11u);
  EXPECT_EQ(tag2, 12u);
  EXPECT_EQ(t.pixel(0, 0), transparent);

  // Pushes left open at EndDraw.
  EXPECT_EQ(t.draw([](ID2D1RenderTarget* rt) { rt->PushAxisAlignedClip(D2D1_RECT_F{0, 0, 4, 4}, D2D1_ANTIALIAS_MODE_ALIASED); }),
            D2DERR_PUSH_POP_UNBALANCED);
  // A clip popped as a layer.
  EXPECT_EQ(t.draw([](ID2D1RenderTarget* rt) {
              rt->PushAxisAlignedClip(D2D1_RECT_F{0, 0, 4, 4}, D2D1_ANTIALIAS_MODE_ALIASED);
              rt->PopLayer();
            }),
            D2DERR_POP_CALL_DID_NOT_MATCH_PUSH);
}

TEST(RenderTarget, TestsCanMakeOneEndDrawFail) {
  dib_target t(4, 4);
  auto b = t.brush(red);
  for (HRESULT injected : {D2DERR_RECREATE_TARGET, E_FAIL}) {
    winapi_testing::fail_next_end_draw(injected);
    EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->FillRectangle(D2D1_RECT_F{0, 0, 1, 1}, b.get()); }), injected);
    // Nothing is reset in between, so this success shows that the injected failure is used up by
    // one EndDraw.
    EXPECT_EQ(t.draw([](ID2D1RenderTarget*) {}), S_OK);
  }
}

TEST(RenderTarget, RefusesSizesAndFormatsItCannotDraw) {
  dib_target t(4, 4);
  EXPECT_EQ(t.target->GetMaximumBitmapSize(), 16384u);
  ptr<ID2D1BitmapRenderTarget> offscreen;
  // One past the limit of 16384, so the smallest whole size to be refused.
  EXPECT_EQ(t.target->CreateCompatibleRenderTarget(D2D1_SIZE_F{16385, 1}, offscreen.out()),
            D2DERR_MAX_TEXTURE_SIZE_EXCEEDED);
  // NaN compares false with both ends of a range, so a check for too small or too large alone
  // would let it through.
  EXPECT_EQ(t.target->CreateCompatibleRenderTarget(D2D1_SIZE_F{NAN, 1}, offscreen.out()), E_INVALIDARG);
  EXPECT_EQ(t.target->CreateCompatibleRenderTarget(D2D1_SIZE_F{-1, 1}, offscreen.out()), E_INVALIDARG);
  EXPECT_FALSE(offscreen);

  ptr<ID2D1DCRenderTarget> target;
  D2D1_RENDER_TARGET_PROPERTIES straight = dc_properties(D2D1_ALPHA_MODE_STRAIGHT);
  EXPECT_EQ(t.factory->CreateDCRenderTarget(&straight, target.out()), D2DERR_UNSUPPORTED_PIXEL_FORMAT);
  D2D1_RENDER_TARGET_PROPERTIES hardware = dc_properties();
  hardware.type = D2D1_RENDER_TARGET_TYPE_HARDWARE;
  // No hardware is reported unless a test switches it on, so asking for it outright fails instead
  // of falling back to software.
  EXPECT_EQ(t.factory->CreateDCRenderTarget(&hardware, target.out()), D2DERR_NO_HARDWARE_DEVICE);
  EXPECT_FALSE(target);
}

TEST(RenderTarget, ThreadsCreateAndDrawAtOnce) {
  ptr<ID2D1Factory> f = make_factory();
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  // Each thread draws on its own target and shares only the factory f openly. The index is
  // captured by value because the loop goes on changing it; the references stay valid because the
  // threads are joined before f and good go away.
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      dib_target t(16, 16);
      // Each thread has its own opaque colour, 0xFF000000 to 0xFF000007, so pixels mixed up
      // between threads would show.
      auto b = t.brush(0xFF000000 | uint32_t(i));
      ptr<ID2D1PathGeometry> g;
      // A thread that fails leaves without counting itself, and the total below then falls short
      // of 8.
      if (f->CreatePathGeometry(g.out()) != S_OK) return;
      for (int k = 0; k < 20; ++k)
        t.draw([&](ID2D1RenderTarget* rt) { rt->FillRectangle(D2D1_RECT_F{0, 0, 16, 16}, b.get()); });
      if (t.pixel(8, 8) == (0xFF000000 | uint32_t(i))) ++good;
    });
  // Joining comes before the count is read, and a std::thread destroyed while still joinable would
  // end the process.
  for (auto& th : threads) th.join();
  EXPECT_EQ(good, 8);
}

}  // namespace
