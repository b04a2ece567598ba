// Bitmaps: creation and its limits, copies from memory, from other bitmaps and from what a
// render target has drawn, with their rectangle checks, and drawing (scaled, a source part without bleeding, with opacity, through
// the device-context form and as an image).
#include "winapi/d2d/d2d_fixture.h"

using namespace d2d_test;

namespace {

// The tests create bitmaps on a small DIB-backed target, copy into them or draw them, and check
// the HRESULTs or the pixels that end up in the DIB. Several take their source from quad, whose
// four distinct colours show which texel landed where. A bitmap belongs to the target that made
// it, so source and target come from the same dib_target except where the wrong-domain error is
// wanted. Drawing calls return nothing themselves, so a refused draw shows up only in what EndDraw
// answers.
const D2D1_BITMAP_PROPERTIES premultiplied{{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED}, 96, 96};

// A 2 x 2 bitmap: red, green / blue, white.
ptr<ID2D1Bitmap> quad(ID2D1RenderTarget* rt) {
  // Rows run from the top, so index 2 is the left pixel of the lower row; the pitch of 8 passed
  // below is two pixels of 4 bytes.
  uint32_t pixels[4] = {red, green, blue, white};
  ptr<ID2D1Bitmap> b;
  // EXPECT, because a gtest ASSERT returns without a value and cannot be used in a function that
  // returns one.
  EXPECT_EQ(rt->CreateBitmap(D2D1_SIZE_U{2, 2}, pixels, 8, &premultiplied, b.out()), S_OK);
  return b;
}

// The refused calls come first and share b, so that one check afterwards covers them. The
// successful creation comes last.
TEST(Bitmaps, CreationChecksSizeAndFormat) {
  dib_target t(4, 4);
  ptr<ID2D1Bitmap> b;
  // One side is over the limit while the other stays at 1, so width and height are each shown to
  // be checked by themselves.
  EXPECT_EQ(t.target->CreateBitmap(D2D1_SIZE_U{16385, 1}, nullptr, 0, &premultiplied, b.out()),
            D2DERR_MAX_TEXTURE_SIZE_EXCEEDED);
  EXPECT_EQ(t.target->CreateBitmap(D2D1_SIZE_U{1, 16385}, premultiplied, b.out()), D2DERR_MAX_TEXTURE_SIZE_EXCEEDED);
  D2D1_BITMAP_PROPERTIES straight{{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_STRAIGHT}, 96, 96};
  EXPECT_EQ(t.target->CreateBitmap(D2D1_SIZE_U{1, 1}, straight, b.out()), D2DERR_UNSUPPORTED_PIXEL_FORMAT);
  // out() empties b before each call, so an empty b here means that the last refused call stored
  // no object.
  EXPECT_FALSE(b);
  // One word is enough memory because the call is expected to fail on its pitch of 0, when a row
  // of two pixels takes 8 bytes.
  uint32_t one = red;
  EXPECT_EQ(t.target->CreateBitmap(D2D1_SIZE_U{2, 2}, &one, 0, &premultiplied, b.out()), E_INVALIDARG)
      << "rows closer than a row's bytes";
  // With format, alpha mode and dpi left open, the bitmap is expected to come out as BGRA at 96
  // dpi, which are also the values this target was created with.
  D2D1_BITMAP_PROPERTIES unknown{{DXGI_FORMAT_UNKNOWN, D2D1_ALPHA_MODE_UNKNOWN}, 0, 0};
  ASSERT_EQ(t.target->CreateBitmap(D2D1_SIZE_U{3, 2}, unknown, b.out()), S_OK);
  EXPECT_EQ(b->GetPixelFormat().format, DXGI_FORMAT_B8G8R8A8_UNORM);
  float x, y;
  b->GetDpi(&x, &y);
  EXPECT_EQ(x, 96.0f);
  EXPECT_EQ(b->GetPixelSize().width, 3u);
}

TEST(Bitmaps, CopiesCheckTheirRectangles) {
  dib_target t(4, 4);
  auto b = quad(t.target.get());
  uint32_t two[2] = {blue, blue};
  // Right edges are exclusive: 3 lies beyond the bitmap's width of 2, although the left edge is
  // inside.
  D2D1_RECT_U past{1, 0, 3, 1};
  EXPECT_EQ(b->CopyFromMemory(&past, two, 8), E_INVALIDARG);
  // Only the lower row is overwritten with blue. The red texel at (0, 0) survives and is the one
  // copied further down.
  D2D1_RECT_U row{0, 1, 2, 2};
  EXPECT_EQ(b->CopyFromMemory(&row, two, 8), S_OK);
  ptr<ID2D1Bitmap> target;
  ASSERT_EQ(t.target->CreateBitmap(D2D1_SIZE_U{3, 3}, premultiplied, target.out()), S_OK);
  D2D1_POINT_2U at{1, 1};
  D2D1_RECT_U top_left{0, 0, 1, 1};
  EXPECT_EQ(target->CopyFromBitmap(&at, b.get(), &top_left), S_OK);
  // x = 3 equals the width of the 3 x 3 bitmap, so even a copy one pixel wide would end at 4.
  D2D1_POINT_2U outside{3, 0};
  EXPECT_EQ(target->CopyFromBitmap(&outside, b.get(), &top_left), E_INVALIDARG);
  // 0xFFFFFFFF plus the width of 1 wraps to 0 in 32 bits, which a plain "right edge <= width" test
  // would let through.
  D2D1_POINT_2U huge{0xFFFFFFFF, 0};
  EXPECT_EQ(target->CopyFromBitmap(&huge, b.get(), &top_left), E_INVALIDARG) << "no wrap-around";
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              rt->DrawBitmap(target.get(), D2D1_RECT_F{0, 0, 3, 3}, 1, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
            }),
            S_OK);
  EXPECT_EQ(t.pixel(1, 1), red);
  // The copy wrote only texel (1, 1); this one was never given data and is expected to be
  // transparent.
  EXPECT_EQ(t.pixel(0, 0), 0u);
  // Each dib_target makes its own factory, so a bitmap from the second one belongs to another
  // resource domain.
  dib_target other(2, 2);
  auto foreign = quad(other.target.get());
  EXPECT_EQ(target->CopyFromBitmap(nullptr, foreign.get(), nullptr), D2DERR_WRONG_RESOURCE_DOMAIN);
}

// A copy taken in the middle of a session holds what was drawn before it, and nothing after.
TEST(Bitmaps, CopyFromRenderTargetTakesWhatWasDrawn) {
  dib_target t(6, 6);
  ptr<ID2D1Bitmap> copy;
  ASSERT_EQ(t.target->CreateBitmap(D2D1_SIZE_U{4, 4}, premultiplied, copy.out()), S_OK);
  // Each result starts as something other than what is expected of it, so a call that never ran
  // cannot pass. They are checked after the session has ended.
  HRESULT copied = E_FAIL, outside = S_OK, none = S_OK, foreign = S_OK;
  dib_target other(6, 6);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              D2D1_COLOR_F back = color(white);
              rt->Clear(&back);
              rt->FillRectangle(D2D1_RECT_F{0, 0, 3, 6}, t.brush(red).get());
              D2D1_POINT_2U at{1, 0};
              // Columns 1 to 3 and rows 1 to 4 of the target go to (1, 0) in the copy. Columns 1
              // and 2 were red and 3 was white, so the copy has red in its columns 1 and 2, white
              // in 3, and an untouched column 0.
              D2D1_RECT_U part{1, 1, 4, 5};
              copied = copy->CopyFromRenderTarget(&at, rt, &part);
              // The right edge of 7 is one past the target's 6 columns.
              D2D1_RECT_U past{4, 4, 7, 5};
              outside = copy->CopyFromRenderTarget(nullptr, rt, &past);
              none = copy->CopyFromRenderTarget(nullptr, nullptr, nullptr);
              foreign = copy->CopyFromRenderTarget(nullptr, other.target.get(), &part);
              // This wipes the red from the target, so red found afterwards can only have come
              // through the copy. The copy's untouched column 0 lets this white show at (0, 0).
              rt->Clear(&back);
              rt->DrawBitmap(copy.get(), D2D1_RECT_F{0, 0, 4, 4}, 1, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
            }),
            S_OK);
  EXPECT_EQ(copied, S_OK);
  EXPECT_EQ(outside, E_INVALIDARG);
  EXPECT_EQ(none, E_INVALIDARG);
  EXPECT_EQ(foreign, D2DERR_WRONG_RESOURCE_DOMAIN);
  expect_pixels(t, {{0, 0, white}, {1, 0, red}, {2, 3, red}, {3, 0, white}, {1, 2, red}, {4, 0, white}});
}

TEST(Bitmaps, DrawScaledWithNearestNeighbour) {
  dib_target t(8, 8);
  auto b = quad(t.target.get());
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              rt->DrawBitmap(b.get(), D2D1_RECT_F{0, 0, 8, 8}, 1, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
            }),
            S_OK);
  // Each texel covers a 4 x 4 block (8 / 2), so x = 3 is the last red column and x = 4 the first
  // green one.
  expect_pixels(t, {{0, 0, red}, {3, 3, red}, {4, 0, green}, {0, 4, blue}, {7, 7, white}});
}

TEST(Bitmaps, ASourcePartDoesNotBleedItsNeighbours) {
  dib_target t(8, 8);
  auto b = quad(t.target.get());
  // Only the green texel. Linear filtering that read past this rectangle would mix in red, blue or
  // white, so the pixels are compared exactly, up to the far corner.
  D2D1_RECT_F green_only{1, 0, 2, 1};
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              rt->DrawBitmap(b.get(), D2D1_RECT_F{0, 0, 8, 8}, 1, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR, &green_only);
            }),
            S_OK);
  for (int p : {0, 3, 7}) EXPECT_EQ(t.pixel(p, p), green) << p;
}

TEST(Bitmaps, OpacityAndTheDeviceContextForm) {
  dib_target t(4, 4);
  auto b = quad(t.target.get());
  D2D1_RECT_F all{0, 0, 4, 4};
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget*) {
              // context is another interface of the same target, so this draw belongs to the
              // session that t.draw opened.
              t.context->DrawBitmap(b.get(), &all, 0.5f, D2D1_INTERPOLATION_MODE_NEAREST_NEIGHBOR, nullptr, nullptr);
            }),
            S_OK);
  // Opaque red at half opacity over an empty target: alpha and red both become 255 x 0.5, about
  // 0x80, as the pixels are premultiplied.
  EXPECT_TRUE(near_pixel(t.pixel(0, 0), 0x80800000));
  D2D1_MATRIX_4X4_F perspective{};
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget*) {
              // The call differs from the one above in its perspective matrix, which the layer
              // answers with an error at EndDraw.
              t.context->DrawBitmap(b.get(), &all, 1, D2D1_INTERPOLATION_MODE_LINEAR, nullptr, &perspective);
            }),
            D2DERR_UNSUPPORTED_OPERATION);
}

TEST(Bitmaps, DrawImageOfABitmapAtAnOffset) {
  dib_target t(6, 6);
  auto b = quad(t.target.get());
  // The crop is one column wide, green above white. Pixel (1, 0) staying empty shows that nothing
  // to its right was drawn.
  D2D1_RECT_F right_column{1, 0, 2, 2};
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget*) {
              t.context->DrawImage(b.get(), D2D1_POINT_2F{3, 3});
              D2D1_POINT_2F at{0, 0};
              t.context->DrawImage(b.get(), &at, &right_column);
            }),
            S_OK);
  // The image rectangle's corner lands on the offset.
  expect_pixels(t, {{3, 3, red}, {4, 4, white}, {0, 0, green}, {0, 1, white}, {1, 0, 0}});
}

TEST(Bitmaps, DrawnInTheTransformSetNotTheOneTheLastStrokeUsed) {
  // A stroke under a translation, then the bitmap and the image drawn untransformed: each
  // shows its own rows where it is drawn, not a row stretched from an edge.
  dib_target t(8, 8);
  auto b = quad(t.target.get());
  auto pen = t.brush(blue);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              // Moving down by 50 puts the line below the 8-pixel-high target. It leaves no ink,
              // and only its transform could disturb the draws that follow.
              D2D1_MATRIX_3X2_F down{1, 0, 0, 1, 0, 50};
              rt->SetTransform(&down);
              rt->DrawLine({0, 0}, {8, 0}, pen.get(), 1);
              D2D1_MATRIX_3X2_F identity{1, 0, 0, 1, 0, 0};
              rt->SetTransform(&identity);
              rt->DrawBitmap(b.get(), D2D1_RECT_F{0, 0, 4, 4}, 1, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR);
              // The stroke is repeated so that DrawImage, like DrawBitmap, directly follows one
              // made under another transform.
              rt->SetTransform(&down);
              rt->DrawLine({0, 0}, {8, 0}, pen.get(), 1);
              rt->SetTransform(&identity);
              t.context->DrawImage(b.get(), D2D1_POINT_2F{5, 5});
            }),
            S_OK);
  expect_pixels(t, {{1, 1, red}, {1, 3, blue}, {3, 3, white}, {5, 5, red}, {5, 6, blue}, {6, 6, white}});
}

TEST(Bitmaps, ATargetCannotDrawItsOwnBitmap) {
  dib_target t(4, 4);
  ptr<ID2D1BitmapRenderTarget> offscreen;
  ASSERT_EQ(t.target->CreateCompatibleRenderTarget(D2D1_SIZE_F{2, 2}, offscreen.out()), S_OK);
  ptr<ID2D1Bitmap> own;
  // This is the bitmap the offscreen target itself draws into, so using it as a source would read
  // and write the same surface.
  ASSERT_EQ(offscreen->GetBitmap(own.out()), S_OK);
  offscreen->BeginDraw();
  offscreen->DrawBitmap(own.get());
  EXPECT_EQ(offscreen->EndDraw(), D2DERR_BITMAP_BOUND_AS_TARGET);
}

}  // namespace
