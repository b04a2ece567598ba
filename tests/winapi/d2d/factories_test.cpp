// The Direct2D factory: its interfaces, failures tests switch on,
// and the matrix helpers of "d2d1.dll".
#include <cmath>

#include "winapi/d2d/d2d_fixture.h"
#include "winapi_testing.h"

using namespace d2d_test;

namespace {

// Creates factories through D2D1CreateFactory and checks them by result code and object identity,
// then checks the matrix helpers by mapping points through what they produce. The matrix checks go
// through expect_maps, which compares positions rather than matrix elements. The switch that makes
// creation fail lives outside the test, so the test that sets it must clear it again before other
// tests create factories.
TEST(Direct2DFactory, AnswersItsThreeInterfacesAsOneObject) {
  for (auto type : {D2D1_FACTORY_TYPE_MULTI_THREADED, D2D1_FACTORY_TYPE_SINGLE_THREADED}) {
    ptr<ID2D1Factory> f;
    ASSERT_EQ(D2D1CreateFactory(type, IID_ID2D1Factory, nullptr, f.out_void()), S_OK);
    ptr<ID2D1Factory1> one;
    ptr<ID2D1Factory2> two;
    ASSERT_EQ(f->QueryInterface(IID_ID2D1Factory1, one.out_void()), S_OK);
    ASSERT_EQ(one->QueryInterface(IID_ID2D1Factory2, two.out_void()), S_OK);
    EXPECT_EQ(static_cast<ID2D1Factory*>(two.get()), f.get());
    ptr<ID2D1Device> device;
    EXPECT_EQ(two->CreateDevice(nullptr, device.out()), E_INVALIDARG) << "a device needs a DXGI device";
    EXPECT_FALSE(device);
  }
  ptr<ID2D1Factory> f;
  D2D1_FACTORY_OPTIONS options{D2D1_DEBUG_LEVEL_NONE};
  EXPECT_EQ(D2D1CreateFactory(D2D1_FACTORY_TYPE_MULTI_THREADED, IID_ID2D1Factory2, &options, f.out_void()), S_OK);
  // f still holds the factory from the successful call, so finding it empty afterwards shows that
  // a failed call leaves no old pointer behind.
  EXPECT_EQ(D2D1CreateFactory(D2D1_FACTORY_TYPE_MULTI_THREADED, IID_ID2D1Bitmap, nullptr, f.out_void()), E_NOINTERFACE);
  EXPECT_FALSE(f);
}

TEST(Direct2DFactory, TestsCanMakeCreationFail) {
  winapi_testing::fail_graphics_creation(winapi_testing::graphics_creation::direct2d_factory, true);
  ptr<ID2D1Factory> f;
  EXPECT_TRUE(FAILED(D2D1CreateFactory(D2D1_FACTORY_TYPE_MULTI_THREADED, IID_ID2D1Factory, nullptr, f.out_void())));
  EXPECT_FALSE(f);
  winapi_testing::fail_graphics_creation(winapi_testing::graphics_creation::direct2d_factory, false);
  EXPECT_EQ(D2D1CreateFactory(D2D1_FACTORY_TYPE_MULTI_THREADED, IID_ID2D1Factory, nullptr, f.out_void()), S_OK);
}

// Points are row vectors multiplied from the left, with _31 and _32 as the translation. The
// tolerance covers the rounding of sines and tangents.
void expect_maps(const D2D1_MATRIX_3X2_F& m, D2D1_POINT_2F from, D2D1_POINT_2F to) {
  float x = from.x * m._11 + from.y * m._21 + m._31, y = from.x * m._12 + from.y * m._22 + m._32;
  EXPECT_NEAR(x, to.x, 1e-4) << from.x << "," << from.y;
  EXPECT_NEAR(y, to.y, 1e-4) << from.x << "," << from.y;
}

TEST(Direct2DFactory, MatrixHelpers) {
  D2D1_MATRIX_3X2_F m;
  D2D1MakeRotateMatrix(90, {10, 0}, &m);
  expect_maps(m, {20, 0}, {10, 10});  // clockwise on screen
  expect_maps(m, {10, 0}, {10, 0});
  // Skewing shifts x by (y - 10) * tan 45, so the line y = 10 stays put and (0, 20) moves to (10,
  // 20).
  D2D1MakeSkewMatrix(45, 0, {0, 10}, &m);
  expect_maps(m, {0, 10}, {0, 10});
  expect_maps(m, {0, 20}, {10, 20});
  // Forward, (1, 1) goes to (2 + 6, 4 + 8) = (8, 12), which the inverse must take back.
  D2D1_MATRIX_3X2_F inverse{2, 0, 0, 4, 6, 8};
  ASSERT_TRUE(D2D1InvertMatrix(&inverse));
  expect_maps(inverse, {6, 8}, {0, 0});
  expect_maps(inverse, {8, 12}, {1, 1});
  // The determinant is 1 * 4 - 2 * 2 = 0.
  D2D1_MATRIX_3X2_F singular{1, 2, 2, 4, 5, 6}, copy = singular;
  EXPECT_FALSE(D2D1InvertMatrix(&singular));
  EXPECT_EQ(std::memcmp(&singular, &copy, sizeof copy), 0) << "left as it was";
}

}  // namespace
