// DXGI swap chains of windows and their surfaces, read back by mapping and through the
// windows' backing images: a Direct2D target over buffer 0 draws into it, Present shows it,
// resizing waits until nobody holds the buffer, and what no window swap chain can be is refused.
#include <vector>

#include "d3d11.h"
#include "dxgi1_2.h"
#include "winapi/d2d/d2d_fixture.h"
#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace d2d_test;
using window_test::make_window;

namespace {

// The starting description that the tests alter one field at a time. Left at zero, width and
// height come from the window's client area. The values are given by position, so their order must
// follow the structure's fields.
DXGI_SWAP_CHAIN_DESC1 flip_description(UINT width = 0, UINT height = 0) {
  return {width,        height, DXGI_FORMAT_B8G8R8A8_UNORM,       FALSE, {1, 0}, DXGI_USAGE_RENDER_TARGET_OUTPUT, 2,
          DXGI_SCALING_NONE, DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL, DXGI_ALPHA_MODE_IGNORE, 0};
}

// Reads one 32-bit pixel through a mapping of its own, so the surface must not be mapped when this
// is called. A row starts at y times Pitch, which may be more than the width times 4: with a Pitch
// of 240, pixel (15, 15) lies at byte 15 * 240 + 15 * 4 = 3660.
uint32_t mapped_pixel(IDXGISurface* surface, int x, int y) {
  DXGI_MAPPED_RECT mapped{};
  // EXPECT is used because gtest's ASSERT macros cannot return from a function that has a value.
  // The test therefore runs on after a failed Map, and the check of pBits guards the copy.
  EXPECT_EQ(surface->Map(&mapped, DXGI_MAP_READ), S_OK);
  uint32_t word = 0;
  if (mapped.pBits) std::memcpy(&word, mapped.pBits + size_t(y) * size_t(mapped.Pitch) + size_t(x) * 4, 4);
  EXPECT_EQ(surface->Unmap(), S_OK);
  return word;
}

// Gives each test a Direct3D device, a DXGI factory, a Direct2D factory and a 60 by 40 window. The
// pointers are members, so they are let go only after TearDown has destroyed the window, while
// chains and surfaces local to a test body go before it.
class SwapChains : public window_test::WindowTest {
 protected:
  void SetUp() override {
    window_test::WindowTest::SetUp();
    // WARP is the software driver, so no graphics hardware is needed. BGRA support is what lets
    // Direct2D draw on the device's surfaces.
    ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_WARP, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT, nullptr, 0,
                                D3D11_SDK_VERSION, device.out(), nullptr, nullptr),
              S_OK);
    ASSERT_EQ(CreateDXGIFactory1(IID_IDXGIFactory2, dxgi.out_void()), S_OK);
    ASSERT_EQ(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, IID_ID2D1Factory, nullptr, d2d.out_void()), S_OK);
    // A popup window without a border has no frame, so its client area is the full 60 by 40 that
    // the tests expect of a chain made with zero sides.
    hwnd = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 60, 40});
    window_test::pump();
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped early, and then there may be no window to destroy.
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    window_test::WindowTest::TearDown();
  }

  // A target over the surface drawing a red square at (10, 10) on blue.
  void draw_square(IDXGISurface* surface) {
    // An unknown format takes the surface's own. At 96 DPI one unit is one pixel, so the rectangle
    // from 10 to 20 covers pixels 10 to 19 each way: (15, 15) is red and (5, 5) stays blue.
    D2D1_RENDER_TARGET_PROPERTIES p{D2D1_RENDER_TARGET_TYPE_DEFAULT, {DXGI_FORMAT_UNKNOWN, D2D1_ALPHA_MODE_PREMULTIPLIED},
                                    96, 96, D2D1_RENDER_TARGET_USAGE_NONE, D2D1_FEATURE_LEVEL_DEFAULT};
    ptr<ID2D1RenderTarget> target;
    // A failed ASSERT in this helper leaves only the helper. The calling test goes on to its own
    // pixel checks.
    ASSERT_EQ(d2d->CreateDxgiSurfaceRenderTarget(surface, &p, target.out()), S_OK);
    target->BeginDraw();
    D2D1_COLOR_F background = color(blue), square = color(red);
    target->Clear(&background);
    ptr<ID2D1SolidColorBrush> brush;
    ASSERT_EQ(target->CreateSolidColorBrush(&square, nullptr, brush.out()), S_OK);
    D2D1_RECT_F r{10, 10, 20, 20};
    target->FillRectangle(&r, brush.get());
    // The drawing calls return nothing; an error in one of them is reported here.
    ASSERT_EQ(target->EndDraw(), S_OK);
  }

  // Hands back the bare result instead of checking it, so the same helper serves chains that must
  // be made and ones that must be refused.
  HRESULT make(ptr<IDXGISwapChain1>& chain, DXGI_SWAP_CHAIN_DESC1 d = flip_description()) {
    return dxgi->CreateSwapChainForHwnd(device.get(), hwnd, &d, nullptr, nullptr, chain.out());
  }

  ptr<ID3D11Device> device;
  ptr<IDXGIFactory2> dxgi;
  ptr<ID2D1Factory> d2d;
  HWND hwnd = nullptr;
};

TEST_F(SwapChains, BufferZeroIsDrawnByDirect2DAndPresentShowsIt) {
  ptr<IDXGISwapChain1> chain;
  ASSERT_EQ(make(chain), S_OK);
  DXGI_SWAP_CHAIN_DESC1 made{};
  ASSERT_EQ(chain->GetDesc1(&made), S_OK);
  EXPECT_EQ(made.Width, 60u) << "a zero side takes the client area's";
  EXPECT_EQ(made.Height, 40u);

  ptr<IDXGISurface> surface;
  ptr<IDXGISurface> other;
  // The chain has two buffers, yet only index 0 is given out.
  EXPECT_EQ(chain->GetBuffer(1, IID_IDXGISurface, other.out_void()), DXGI_ERROR_INVALID_CALL);
  ASSERT_EQ(chain->GetBuffer(0, IID_IDXGISurface, surface.out_void()), S_OK);
  DXGI_SURFACE_DESC desc{};
  ASSERT_EQ(surface->GetDesc(&desc), S_OK);
  EXPECT_EQ(desc.Width, 60u);
  EXPECT_EQ(desc.Format, DXGI_FORMAT_B8G8R8A8_UNORM);
  draw_square(surface.get());
  // These reads look at the buffer itself before Present; the ones after it look at the window's
  // image. A failure thus shows whether the drawing or the showing went wrong.
  EXPECT_EQ(mapped_pixel(surface.get(), 15, 15), red);
  EXPECT_EQ(mapped_pixel(surface.get(), 5, 5), blue);

  ASSERT_EQ(chain->Present(1, 0), S_OK);
  auto image = winapi_testing::backing_image(hwnd);
  ASSERT_EQ(image.width, 60);
  EXPECT_EQ(image.at(15, 15), red);
  EXPECT_EQ(image.at(50, 30), blue);
  EXPECT_EQ(chain->Present(5, 0), DXGI_ERROR_INVALID_CALL) << "sync intervals go to 4";
}

TEST_F(SwapChains, ResizingWaitsUntilNobodyHoldsTheBuffer) {
  ptr<IDXGISwapChain1> chain;
  ASSERT_EQ(make(chain), S_OK);
  ptr<IDXGISurface> surface;
  ASSERT_EQ(chain->GetBuffer(0, IID_IDXGISurface, surface.out_void()), S_OK);
  // The size and format would be accepted; what stands in the way is the reference held by
  // surface.
  EXPECT_EQ(chain->ResizeBuffers(0, 30, 20, DXGI_FORMAT_UNKNOWN, 0), DXGI_ERROR_INVALID_CALL);
  // Called only for its effect: it lets go of the held surface. Without it the resize to the
  // window's size below would still be refused.
  surface.out();
  // With the buffer free, each of these three calls fails for its own argument. 17 is one buffer
  // more than DXGI's limit of 16, and 16385 is one more than Direct3D 11's largest texture side,
  // 16384.
  EXPECT_EQ(chain->ResizeBuffers(17, 30, 20, DXGI_FORMAT_UNKNOWN, 0), E_INVALIDARG);
  EXPECT_EQ(chain->ResizeBuffers(0, 30, 20, DXGI_FORMAT(28), 0), DXGI_ERROR_UNSUPPORTED);
  EXPECT_EQ(chain->ResizeBuffers(0, 16385, 20, DXGI_FORMAT_UNKNOWN, 0), E_INVALIDARG);

  // The window has to grow before the buffers do, because zero sides are read from its client area
  // at the time of the call.
  SetWindowPos(hwnd, nullptr, 0, 0, 80, 50, SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_EQ(chain->ResizeBuffers(0, 0, 0, DXGI_FORMAT_UNKNOWN, 0), S_OK);
  DXGI_SWAP_CHAIN_DESC1 made{};
  chain->GetDesc1(&made);
  EXPECT_EQ(made.Width, 80u);
  EXPECT_EQ(made.Height, 50u);
  EXPECT_EQ(made.BufferCount, 2u) << "0 keeps the count";
  // The surface is fetched anew, since resizing replaced the buffer the earlier one stood for.
  ASSERT_EQ(chain->GetBuffer(0, IID_IDXGISurface, surface.out_void()), S_OK);
  // (70, 45) lies outside the old 60 by 40, so only a buffer of the new size has this pixel.
  EXPECT_EQ(mapped_pixel(surface.get(), 70, 45), transparent) << "a new buffer starts cleared";
  draw_square(surface.get());
  ASSERT_EQ(chain->Present(0, 0), S_OK);
  EXPECT_EQ(winapi_testing::backing_image(hwnd).at(75, 45), blue);
}

TEST_F(SwapChains, WhatNoWindowSwapChainCanBeIsRefused) {
  // The change is a plain function pointer, so the lambdas in the table must not capture anything.
  struct refusal {
    const char* what;
    void (*change)(DXGI_SWAP_CHAIN_DESC1&);
    HRESULT expected;
  };
  const refusal refusals[] = {
      {"another format", [](DXGI_SWAP_CHAIN_DESC1& d) { d.Format = DXGI_FORMAT(28); }, DXGI_ERROR_UNSUPPORTED},
      {"stereo", [](DXGI_SWAP_CHAIN_DESC1& d) { d.Stereo = TRUE; }, DXGI_ERROR_UNSUPPORTED},
      {"multisampling", [](DXGI_SWAP_CHAIN_DESC1& d) { d.SampleDesc.Count = 4; }, DXGI_ERROR_INVALID_CALL},
      {"one buffer to flip", [](DXGI_SWAP_CHAIN_DESC1& d) { d.BufferCount = 1; }, DXGI_ERROR_INVALID_CALL},
      {"17 buffers", [](DXGI_SWAP_CHAIN_DESC1& d) { d.BufferCount = 17; }, DXGI_ERROR_INVALID_CALL},
      {"window alpha", [](DXGI_SWAP_CHAIN_DESC1& d) { d.AlphaMode = DXGI_ALPHA_MODE_PREMULTIPLIED; },
       DXGI_ERROR_INVALID_CALL},
      {"a huge side", [](DXGI_SWAP_CHAIN_DESC1& d) { d.Width = 16385; }, E_INVALIDARG},
  };
  for (const refusal& r : refusals) {
    // Each round starts from a fresh description with one field altered, so the error can be put
    // down to that field.
    DXGI_SWAP_CHAIN_DESC1 d = flip_description();
    r.change(d);
    ptr<IDXGISwapChain1> chain;
    EXPECT_EQ(make(chain, d), r.expected) << r.what;
    EXPECT_FALSE(chain) << r.what;
  }
  // The description is acceptable here, so these refusals come from the device or the window
  // handle. A bad device gives E_INVALIDARG, a handle that is no window DXGI_ERROR_INVALID_CALL.
  DXGI_SWAP_CHAIN_DESC1 d = flip_description();
  ptr<IDXGISwapChain1> chain;
  EXPECT_EQ(dxgi->CreateSwapChainForHwnd(nullptr, hwnd, &d, nullptr, nullptr, chain.out()), E_INVALIDARG);
  EXPECT_EQ(dxgi->CreateSwapChainForHwnd(d2d.get(), hwnd, &d, nullptr, nullptr, chain.out()), E_INVALIDARG)
      << "not a device";
  EXPECT_EQ(dxgi->CreateSwapChainForHwnd(device.get(), HWND(0x1234), &d, nullptr, nullptr, chain.out()),
            DXGI_ERROR_INVALID_CALL);
  // The same count of one was refused above with a flip effect, so the lower limit on buffers
  // depends on the swap effect.
  d.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
  d.BufferCount = 1;
  EXPECT_EQ(make(chain, d), S_OK) << "one buffer is enough without flipping";
  ptr<IDXGIFactory> first;
  EXPECT_EQ(dxgi->QueryInterface(IID_IDXGIFactory, first.out_void()), S_OK);
}

// A surface the layer did not make: Direct2D cannot reach its pixels.
class foreign_surface final : public IDXGISurface {
 public:
  // Knows just the two public interfaces. A request for any other gets E_NOINTERFACE, the same
  // error the render target call is expected to return for this surface.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    *out = IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDXGISurface) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  // The counts are fixed because the object lives on the test's stack and must never delete
  // itself.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetDesc(DXGI_SURFACE_DESC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Map(DXGI_MAPPED_RECT*, UINT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Unmap() override { return E_NOTIMPL; }
};

TEST_F(SwapChains, SurfacesMapOnceAndTargetsTakeOnlyTheLayersOwn) {
  ptr<IDXGISwapChain1> chain;
  ASSERT_EQ(make(chain, flip_description(8, 8)), S_OK);
  ptr<IDXGISurface> surface;
  ASSERT_EQ(chain->GetBuffer(0, IID_IDXGISurface, surface.out_void()), S_OK);
  DXGI_MAPPED_RECT mapped{};
  EXPECT_EQ(surface->Map(&mapped, 0), E_INVALIDARG) << "neither read nor write";
  // The refused Map must leave the surface unmapped, so there is nothing to undo.
  EXPECT_EQ(surface->Unmap(), DXGI_ERROR_INVALID_CALL);
  ASSERT_EQ(surface->Map(&mapped, DXGI_MAP_WRITE), S_OK);
  // The refused second Map is given the same structure and must leave it as it was, because the
  // copy below still writes through its pBits.
  EXPECT_EQ(surface->Map(&mapped, DXGI_MAP_READ), DXGI_ERROR_INVALID_CALL);
  const uint32_t green_word = green;
  std::memcpy(mapped.pBits, &green_word, 4);
  EXPECT_EQ(surface->Unmap(), S_OK);
  EXPECT_EQ(mapped_pixel(surface.get(), 0, 0), green);

  D2D1_RENDER_TARGET_PROPERTIES p{D2D1_RENDER_TARGET_TYPE_DEFAULT, {DXGI_FORMAT_UNKNOWN, D2D1_ALPHA_MODE_UNKNOWN}, 96,
                                  96, D2D1_RENDER_TARGET_USAGE_NONE, D2D1_FEATURE_LEVEL_DEFAULT};
  ptr<ID2D1RenderTarget> target;
  foreign_surface foreign;
  EXPECT_EQ(d2d->CreateDxgiSurfaceRenderTarget(&foreign, &p, target.out()), E_NOINTERFACE);
  EXPECT_EQ(d2d->CreateDxgiSurfaceRenderTarget(nullptr, &p, target.out()), E_INVALIDARG);
  p.pixelFormat.alphaMode = D2D1_ALPHA_MODE_STRAIGHT;
  EXPECT_EQ(d2d->CreateDxgiSurfaceRenderTarget(surface.get(), &p, target.out()), D2DERR_UNSUPPORTED_PIXEL_FORMAT);
  // Put back after the refused straight alpha, so the target is made with unknown alpha, which
  // must come out as premultiplied.
  p.pixelFormat.alphaMode = D2D1_ALPHA_MODE_UNKNOWN;
  ASSERT_EQ(d2d->CreateDxgiSurfaceRenderTarget(surface.get(), &p, target.out()), S_OK);
  EXPECT_EQ(target->GetPixelFormat().alphaMode, D2D1_ALPHA_MODE_PREMULTIPLIED);
  EXPECT_EQ(target->GetPixelSize().width, 8u);
  ptr<ID2D1DeviceContext> context;
  EXPECT_EQ(target->QueryInterface(IID_ID2D1DeviceContext, context.out_void()), S_OK);
}

}  // namespace
