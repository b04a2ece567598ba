// Command lists: drawing recorded by a device context whose target is the list, replayed by
// DrawImage on a target of the same device, pixel for pixel as the drawing done directly.
#include "winapi/d2d/d2d_fixture.h"

using namespace d2d_test;

namespace {

// A scene of a solid square, a translucent antialiased ellipse over it and a stroked line.
void draw_scene(ID2D1RenderTarget* target) {
  // The brushes are made on the target that is passed in, so the same scene can go to a recording
  // context or straight to a bitmap.
  ptr<ID2D1SolidColorBrush> red, blue, green;
  D2D1_COLOR_F r = color(0xFFFF0000), b = color(0x800000FF), g = color(0xFF00A000);
  ASSERT_EQ(target->CreateSolidColorBrush(&r, nullptr, red.out()), S_OK);
  ASSERT_EQ(target->CreateSolidColorBrush(&b, nullptr, blue.out()), S_OK);
  ASSERT_EQ(target->CreateSolidColorBrush(&g, nullptr, green.out()), S_OK);
  D2D1_RECT_F square{4, 4, 20, 20};
  target->FillRectangle(&square, red.get());
  // The ellipse spans 6.5 to 29.5 across and 10.75 to 25.25 down. It overlaps the square, so
  // blending and drawing order count, and its fractional edges bring in antialiasing.
  D2D1_ELLIPSE ellipse{{18, 18}, 11.5f, 7.25f};
  target->FillEllipse(&ellipse, blue.get());
  target->DrawLine({2, 30}, {36, 25}, green.get(), 2.5f, nullptr);
}

// A closed list of the target's device holding what draw made.
template <class Draw>
ptr<ID2D1CommandList> record(dib_target& on, Draw draw) {
  // The recorder comes from the target's own device, since a list of another device is refused
  // when drawn. The checks here are EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  ptr<ID2D1Device> device;
  on.context->GetDevice(device.out());
  ptr<ID2D1DeviceContext> recorder;
  EXPECT_EQ(device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE, recorder.out()), S_OK);
  ptr<ID2D1CommandList> list;
  EXPECT_EQ(recorder->CreateCommandList(list.out()), S_OK);
  recorder->SetTarget(list.get());
  ptr<ID2D1Image> target;
  recorder->GetTarget(target.out());
  EXPECT_EQ(target.get(), static_cast<ID2D1Image*>(list.get()));
  recorder->BeginDraw();
  draw(recorder.get());
  EXPECT_EQ(recorder->EndDraw(nullptr, nullptr), S_OK);
  // The list is detached and closed only after EndDraw; a list still open is refused by DrawImage
  // with D2DERR_WRONG_STATE.
  recorder->SetTarget(nullptr);
  EXPECT_EQ(list->Close(), S_OK);
  return list;
}

void expect_same_pixels(const dib_target& a, const dib_target& b) {
  // Counting first gives one failure for the whole picture instead of one for each pixel.
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  EXPECT_EQ(differing, 0);
}

TEST(CommandLists, ReplayedAsTheSceneDrawnDirectly) {
  struct replay_case {
    const char* name;
    D2D1_POINT_2F offset;
    D2D1_MATRIX_3X2_F transform;
  } cases[] = {
      {"in place", {0, 0}, {1, 0, 0, 1, 0, 0}},
      {"at an offset", {5, 3}, {1, 0, 0, 1, 0, 0}},
      {"under the target's transform", {0, 0}, {1.5f, 0, 0, 1.25f, 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dib_target replayed(48, 48), direct(48, 48);
    ptr<ID2D1CommandList> list = record(replayed, [](ID2D1DeviceContext* dc) { draw_scene(dc); });
    // DrawImage belongs to the device context and not to the plain render target, so the lambda
    // reaches for the context while the transform goes through its parameter.
    EXPECT_EQ(replayed.draw([&](ID2D1RenderTarget* t) {
                t->SetTransform(&c.transform);
                replayed.context->DrawImage(list.get(), &c.offset);
              }),
              S_OK);
    // The offset is applied before the transform, so it is scaled on its way into the translation:
    // offset {5, 3} under the identity gives _31 = 5 and _32 = 3. Only the diagonal is used, so a
    // row with both an offset and a rotation or skew would need the other terms too.
    D2D1_MATRIX_3X2_F moved = c.transform;
    moved._31 += c.offset.x * c.transform._11, moved._32 += c.offset.y * c.transform._22;
    EXPECT_EQ(direct.draw([&](ID2D1RenderTarget* t) {
                t->SetTransform(&moved);
                draw_scene(t);
              }),
              S_OK);
    expect_same_pixels(replayed, direct);
    // Two blank pictures would also match. The point (12, 8) lies in the red square in place, and
    // still does when the third row stretches the square to 8..32 by 6..26.
    EXPECT_NE(replayed.pixel(12 + int(c.offset.x), 8 + int(c.offset.y)), 0u) << "the scene is there";
  }
}

TEST(CommandLists, AListDrawnIntoAnotherReplaysWhole) {
  dib_target replayed(48, 48), direct(48, 48);
  // This opaque square covers part of the line's right end, so replaying the two parts in the
  // wrong order would change pixels.
  auto square = [](ID2D1RenderTarget* t) {
    ptr<ID2D1SolidColorBrush> brush;
    D2D1_COLOR_F c = color(0xFF00FFFF);
    ASSERT_EQ(t->CreateSolidColorBrush(&c, nullptr, brush.out()), S_OK);
    D2D1_RECT_F r{26, 26, 44, 44};
    t->FillRectangle(&r, brush.get());
  };
  ptr<ID2D1CommandList> first = record(replayed, [](ID2D1DeviceContext* dc) { draw_scene(dc); });
  // Drawn into a list, whose target has no edge and no clip, the first shows whole.
  ptr<ID2D1CommandList> second = record(replayed, [&](ID2D1DeviceContext* dc) {
    dc->DrawImage(first.get());
    square(dc);
  });
  EXPECT_EQ(replayed.draw([&](ID2D1RenderTarget*) { replayed.context->DrawImage(second.get()); }), S_OK);
  EXPECT_EQ(direct.draw([&](ID2D1RenderTarget* t) { draw_scene(t), square(t); }), S_OK);
  expect_same_pixels(replayed, direct);
}

TEST(CommandLists, EmptyOpenClosedAndForeignLists) {
  dib_target t(16, 16);
  ptr<ID2D1CommandList> empty = record(t, [](ID2D1DeviceContext*) {});
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget*) { t.context->DrawImage(empty.get()); }), S_OK);
  EXPECT_EQ(t.ink().left, 16) << "an empty list draws nothing";
  EXPECT_EQ(empty->Close(), D2DERR_WRONG_STATE) << "closed twice";

  ptr<ID2D1CommandList> open;
  ASSERT_EQ(t.context->CreateCommandList(open.out()), S_OK);
  dib_target other(16, 16);
  // The foreign list to be drawn is closed and the one to be a target is open, so each has the
  // right state for its use and only its device can be the cause of the error.
  ptr<ID2D1CommandList> foreign = record(other, [](ID2D1DeviceContext* dc) { draw_scene(dc); }), foreign_open;
  ASSERT_EQ(other.context->CreateCommandList(foreign_open.out()), S_OK);
  ptr<ID2D1Device> device;
  t.context->GetDevice(device.out());
  ptr<ID2D1DeviceContext> recorder;
  ASSERT_EQ(device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE, recorder.out()), S_OK);
  struct failure_case {
    const char* name;
    ID2D1DeviceContext* context;
    ID2D1Image* target;  // set on recorder first when not null
    ID2D1Image* drawn;
    HRESULT end;
  } cases[] = {
      {"an open list drawn", t.context.get(), nullptr, open.get(), D2DERR_WRONG_STATE},
      {"a list of another device drawn", t.context.get(), nullptr, foreign.get(), D2DERR_WRONG_RESOURCE_DOMAIN},
      {"a closed list as the target", recorder.get(), empty.get(), nullptr, D2DERR_WRONG_STATE},
      {"another device's list as the target", recorder.get(), foreign_open.get(), nullptr, D2DERR_WRONG_RESOURCE_DOMAIN},
  };
  // SetTarget and DrawImage return nothing, so the error comes out of EndDraw. The first two rows
  // share a context, as do the last two, so each second row also shows that the earlier error did
  // not stick.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.target) c.context->SetTarget(c.target);
    c.context->BeginDraw();
    if (c.drawn) c.context->DrawImage(c.drawn);
    EXPECT_EQ(c.context->EndDraw(nullptr, nullptr), c.end);
  }
}

}  // namespace
