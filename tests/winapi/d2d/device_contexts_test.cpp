// Direct2D devices made from the software Direct3D device, their device contexts and target
// bitmaps: what a context may draw into, and the failures its next EndDraw reports.
#include "winapi/d2d/software_device.h"

using namespace d2d_test;

namespace {

// Creates a software-backed device and its context, makes bitmaps with different options from it,
// then clears one candidate target per table row and compares what EndDraw returns. A second,
// separately made device supplies the bitmap from the wrong owner. The rows share one context and
// run in order, so the success of the last row also shows that an earlier session's error does not
// carry over.
constexpr D2D1_PIXEL_FORMAT context_pixels{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};

TEST(DeviceContexts, DrawOnlyIntoTargetBitmapsOfTheirDevice) {
  auto made = make_software_device();
  ASSERT_TRUE(made.device);
  ptr<ID2D1Device> none;
  EXPECT_EQ(made.factory->CreateDevice(nullptr, none.out()), E_INVALIDARG);

  ptr<ID2D1DeviceContext> context;
  ASSERT_EQ(made.device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE, context.out()), S_OK);
  ptr<ID2D1Device> owner;
  context->GetDevice(owner.out());
  EXPECT_EQ(owner.get(), made.device.get());

  D2D1_BITMAP_PROPERTIES1 target_properties{context_pixels, 96, 96, D2D1_BITMAP_OPTIONS_TARGET, nullptr};
  D2D1_BITMAP_PROPERTIES1 plain_properties{context_pixels, 96, 96, D2D1_BITMAP_OPTIONS_NONE, nullptr};
  D2D1_BITMAP_PROPERTIES1 undrawable{context_pixels, 96, 96, D2D1_BITMAP_OPTIONS_CANNOT_DRAW, nullptr};
  ptr<ID2D1Bitmap1> target, plain, refused;
  ASSERT_EQ(context->CreateBitmap({40, 30}, nullptr, 0, &target_properties, target.out()), S_OK);
  EXPECT_EQ(target->GetOptions(), D2D1_BITMAP_OPTIONS_TARGET);
  EXPECT_EQ(target->GetPixelSize().width, 40u);
  ASSERT_EQ(context->CreateBitmap({4, 4}, nullptr, 0, &plain_properties, plain.out()), S_OK);
  EXPECT_EQ(context->CreateBitmap({4, 4}, nullptr, 0, &undrawable, refused.out()), E_INVALIDARG) << "cannot draw, no target";

  ptr<ID2D1DeviceContext> stranger;
  auto other = make_software_device();
  ASSERT_EQ(other.device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE, stranger.out()), S_OK);
  ptr<ID2D1Bitmap1> foreign;
  // Made with the same properties as target, so in the table the two differ in owning device and
  // size, not in options.
  ASSERT_EQ(stranger->CreateBitmap({4, 4}, nullptr, 0, &target_properties, foreign.out()), S_OK);

  struct {
    const char* name;
    ID2D1Image* set;
    HRESULT end;
  } cases[] = {
      {"no target yet", nullptr, D2DERR_WRONG_STATE},
      {"a bitmap that is no target", plain.get(), D2DERR_INVALID_CALL},
      {"a target of another device", foreign.get(), D2DERR_WRONG_RESOURCE_DOMAIN},
      {"its own target", target.get(), S_OK},
  };
  for (const auto& c : cases) {
    // SetTarget, BeginDraw and Clear return nothing, so a wrong target can show up only in
    // EndDraw's result.
    context->SetTarget(c.set);
    context->BeginDraw();
    D2D1_COLOR_F red_f{1, 0, 0, 1};
    context->Clear(&red_f);
    EXPECT_EQ(context->EndDraw(nullptr, nullptr), c.end) << c.name;
  }
  // The row with the context's own target has to stay last in the table, because this expects it
  // to be still set.
  ptr<ID2D1Image> current;
  context->GetTarget(current.out());
  EXPECT_EQ(current.get(), static_cast<ID2D1Image*>(target.get()));
}

}  // namespace
