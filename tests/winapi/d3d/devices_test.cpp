// Direct3D devices: no hardware; the software rasterizer's device answers its DXGI faces as
// one object, and tests can make it fail too.
#include <gtest/gtest.h>

#include "d3d11.h"
#include "dxgi1_3.h"
#include "winapi/d2d/d2d_fixture.h"
#include "winapi_testing.h"

using d2d_test::ptr;

namespace {

// Asks for a device without naming feature levels or wanting a context, with the BGRA support that
// Direct2D needs to share it. The result is returned unchecked, since the tests use this both for
// drivers that must fail and for the software one that must work.
HRESULT create(D3D_DRIVER_TYPE driver, ptr<ID3D11Device>& device, D3D_FEATURE_LEVEL* level = nullptr) {
  return D3D11CreateDevice(nullptr, driver, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT, nullptr, 0, D3D11_SDK_VERSION,
                           device.out(), level, nullptr);
}

TEST(Direct3D, HardwareFailsAndTheSoftwareDeviceAnswersItsDxgiFaces) {
  ptr<ID3D11Device> device;
  EXPECT_TRUE(FAILED(create(D3D_DRIVER_TYPE_HARDWARE, device)));
  EXPECT_FALSE(device);
  D3D_FEATURE_LEVEL level{};
  ASSERT_EQ(create(D3D_DRIVER_TYPE_WARP, device, &level), S_OK);
  EXPECT_EQ(level, D3D_FEATURE_LEVEL_11_1);
  EXPECT_EQ(device->GetFeatureLevel(), level);
  ptr<IDXGIDevice> dxgi;
  ptr<IDXGIDevice3> dxgi3;
  // These are assertions because the pointers are used straight afterwards.
  ASSERT_EQ(device->QueryInterface(IID_IDXGIDevice, dxgi.out_void()), S_OK);
  ASSERT_EQ(dxgi->QueryInterface(IID_IDXGIDevice3, dxgi3.out_void()), S_OK);
  dxgi3->Trim();
  ptr<IUnknown> a, b;
  // Interface pointers of one COM object may differ, but its IUnknown pointer must be the same
  // whichever interface is asked, so identity is compared through it.
  device->QueryInterface(IID_IUnknown, a.out_void());
  dxgi3->QueryInterface(IID_IUnknown, b.out_void());
  EXPECT_EQ(a.get(), b.get()) << "one object";

  // The list is in order of preference: the first level wins, although the device reaches 11_1
  // when no list is given.
  D3D_FEATURE_LEVEL wanted[2] = {D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_9_3};
  ptr<ID3D11DeviceContext> context;
  ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_WARP, nullptr, 0, wanted, 2, D3D11_SDK_VERSION, device.out(),
                              &level, context.out()),
            S_OK);
  EXPECT_EQ(level, D3D_FEATURE_LEVEL_10_1);
  EXPECT_TRUE(context);
}

TEST(Direct3D, TestsCanMakeTheSoftwareDeviceFail) {
  winapi_testing::fail_graphics_creation(winapi_testing::graphics_creation::software_direct3d, true);
  ptr<ID3D11Device> device;
  EXPECT_TRUE(FAILED(create(D3D_DRIVER_TYPE_WARP, device)));
  // The switch outlasts the call that sets it, so it has to be turned off again. The check above
  // does not end the test on failure, so this line is still reached.
  winapi_testing::fail_graphics_creation(winapi_testing::graphics_creation::software_direct3d, false);
  EXPECT_EQ(create(D3D_DRIVER_TYPE_WARP, device), S_OK);
}

}  // namespace
