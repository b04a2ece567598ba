// Windows rendered into what a host hands in, checked by the pixels the host reads back: a host
// window showing an engine window through its swap chain (whole frames after the window's
// waiting work, element layers, resizing, destruction), a host's Direct2D target, and a host's
// DXGI surface with an element at its origin, also drawn for a caller on another thread. The
// host calls the table from C; its Direct3D and DXGI objects come from its graphics set-up
// here.
#include <cstring>
#include <set>

#include "api_fixture.h"
#include "d3d11.h"
#include "dxgi1_2.h"
#include "surface_host.h"
#include "tool/os/com_asset.h"
#include "winapi_testing.h"

namespace {

constexpr uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;

// A blue page with a red 16 x 8 box at (20, 10) and a green 10 x 10 square in the
// bottom-right corner.
const char* const surfaces_page = R"(<html style="background:#0000ff"><body style="margin:0">
<div id="box" style="position:absolute; left:20px; top:10px; width:16px; height:8px; background:#ff0000"></div>
<div id="corner" style="position:absolute; right:0; bottom:0; width:10px; height:10px; background:#00ff00"></div>
</body></html>)";

uint32_t mapped_pixel(IDXGISurface* surface, int x, int y) {
  DXGI_MAPPED_RECT mapped{};
  if (FAILED(surface->Map(&mapped, DXGI_MAP_READ))) return 0xDEADBEEF;
  uint32_t word;
  std::memcpy(&word, mapped.pBits + size_t(y) * size_t(mapped.Pitch) + size_t(x) * 4, 4);
  surface->Unmap();
  return word;
}

class HostSurfaces : public api_test::ApiFixture {
protected:
  void SetUp() override {
    ApiFixture::SetUp();
    surface_host_use(api);
    ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_WARP, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT, nullptr, 0,
                                D3D11_SDK_VERSION, device.target(), nullptr, nullptr),
              S_OK);
    ASSERT_EQ(CreateDXGIFactory1(IID_IDXGIFactory2, dxgi.target_void()), S_OK);
    ASSERT_EQ(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, IID_ID2D1Factory, nullptr, d2d.target_void()), S_OK);
  }

  // A shown window of the host's own, whose messages go to the C host, and its swap chain.
  HWND host_window(int width, int height, com::asset<IDXGISwapChain1>& chain) {
    HWND h = make_plain_window(u"SurfaceHost", surface_host_window_proc, WS_POPUP | WS_VISIBLE, {0, 0, width, height});
    windows.push_back(h);
    DXGI_SWAP_CHAIN_DESC1 d{0,
                            0,
                            DXGI_FORMAT_B8G8R8A8_UNORM,
                            FALSE,
                            {1, 0},
                            DXGI_USAGE_RENDER_TARGET_OUTPUT,
                            2,
                            DXGI_SCALING_NONE,
                            DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL,
                            DXGI_ALPHA_MODE_IGNORE,
                            0};
    EXPECT_EQ(dxgi->CreateSwapChainForHwnd(device.ptr(), h, &d, nullptr, nullptr, chain.target()), S_OK);
    return h;
  }
  // A Direct2D target of the host's own over the surface.
  com::asset<ID2D1RenderTarget> target_over(IDXGISurface* surface) {
    D2D1_RENDER_TARGET_PROPERTIES p{D2D1_RENDER_TARGET_TYPE_DEFAULT, {DXGI_FORMAT_UNKNOWN, D2D1_ALPHA_MODE_PREMULTIPLIED},
                                    96, 96, D2D1_RENDER_TARGET_USAGE_NONE, D2D1_FEATURE_LEVEL_DEFAULT};
    com::asset<ID2D1RenderTarget> target;
    EXPECT_EQ(d2d->CreateDxgiSurfaceRenderTarget(surface, &p, target.target()), S_OK);
    return target;
  }
  static com::asset<IDXGISurface> back_buffer(IDXGISwapChain1* chain) {
    com::asset<IDXGISurface> surface;
    EXPECT_EQ(chain->GetBuffer(0, IID_IDXGISurface, surface.target_void()), S_OK);
    return surface;
  }

  com::asset<ID3D11Device> device;
  com::asset<IDXGIFactory2> dxgi;
  com::asset<ID2D1Factory> d2d;
};

TEST_F(HostSurfaces, SwapChainWindowRendersWhenAskedAndFollowsTheHostWindow) {
  com::asset<IDXGISwapChain1> chain;
  HWND host = host_window(60, 40, chain);
  ASSERT_EQ(surface_host_show(host, chain.ptr(), surfaces_page), 1);
  ASSERT_EQ(api->draw_to_swap_chain(host, 0, 0), 1);
  ASSERT_EQ(chain->Present(1, 0), S_OK);
  auto shown = winapi_testing::backing_image(host);
  ASSERT_EQ(shown.width, 60);
  EXPECT_EQ(shown.at(25, 12), red);
  EXPECT_EQ(shown.at(5, 5), blue);
  EXPECT_EQ(shown.at(55, 35), green);

  // The engine lets the buffer go on WM_SIZE, so the host can resize it.
  SetWindowPos(host, nullptr, 0, 0, 80, 50, SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_EQ(chain->ResizeBuffers(0, 0, 0, DXGI_FORMAT_UNKNOWN, 0), S_OK);
  ASSERT_EQ(api->draw_to_swap_chain(host, 0, 0), 1);
  ASSERT_EQ(chain->Present(1, 0), S_OK);
  shown = winapi_testing::backing_image(host);
  ASSERT_EQ(shown.width, 80);
  EXPECT_EQ(shown.at(75, 45), green) << "the corner follows the new size";
  EXPECT_EQ(shown.at(55, 35), blue);

  // An element's layer alone, or over what the buffer holds.
  trovex_handle box = 0, root = 0;
  ASSERT_EQ(api->window_root_element(host, &root), 0);
  ASSERT_EQ(api->element_query_all_a(
                root, "#box", [](trovex_handle h, void* p) { return *static_cast<trovex_handle*>(p) = h, 1; }, &box),
            0);
  ASSERT_NE(box, 0u);
  ASSERT_EQ(api->draw_to_swap_chain(host, box, 0), 1);
  {
    com::asset<IDXGISurface> buffer = back_buffer(chain.ptr());
    EXPECT_EQ(mapped_pixel(buffer.ptr(), 25, 12), red);
    EXPECT_EQ(mapped_pixel(buffer.ptr(), 5, 5) >> 24, 0u) << "cleared around the layer";
  }
  ASSERT_EQ(api->draw_to_swap_chain(host, 0, 0), 1);
  ASSERT_EQ(api->draw_to_swap_chain(host, box, 1), 1);
  {
    com::asset<IDXGISurface> buffer = back_buffer(chain.ptr());
    EXPECT_EQ(mapped_pixel(buffer.ptr(), 25, 12), red);
    EXPECT_EQ(mapped_pixel(buffer.ptr(), 5, 5), blue) << "in front of the frame";
  }

  // Work waiting for the window runs before the frame.
  html::view::from_hwnd(host)->call([this, box] { api->element_put_runtime_style(box, "background-color", u"#00ff00"); },
                                    false);
  ASSERT_EQ(api->draw_to_swap_chain(host, 0, 0), 1);
  {
    com::asset<IDXGISurface> buffer = back_buffer(chain.ptr());
    EXPECT_EQ(mapped_pixel(buffer.ptr(), 25, 12), green);
  }

  // Gone with the host's window.
  DestroyWindow(host);
  EXPECT_EQ(api->draw_to_swap_chain(host, 0, 0), 0);
  EXPECT_EQ(api->draw_to_swap_chain(host, box, 0), 0);
}

TEST_F(HostSurfaces, RightToLeftHostWindowsShowRightToLeftWindows) {
  for (bool rtl : {false, true}) {
    com::asset<IDXGISwapChain1> chain;
    HWND host = host_window(60, 40, chain);
    if (rtl) SetWindowLongW(host, GWL_EXSTYLE, WS_EX_LAYOUTRTL);
    ASSERT_EQ(surface_host_show(host, chain.ptr(), surfaces_page), 1);
    EXPECT_EQ(html::view::from_hwnd(host)->rtl, rtl);
  }
}

TEST_F(HostSurfaces, HostTargetGetsTheWindowsWholeContent) {
  HWND window_hwnd = show(surfaces_page, 200, 100);
  com::asset<IDXGISwapChain1> chain;
  host_window(200, 100, chain);
  com::asset<IDXGISurface> buffer = back_buffer(chain.ptr());
  com::asset<ID2D1RenderTarget> target = target_over(buffer.ptr());
  ASSERT_TRUE(target);
  ASSERT_EQ(api->draw_to_host_target(window_hwnd, target.ptr()), 1);
  EXPECT_EQ(mapped_pixel(buffer.ptr(), 25, 12), red);
  EXPECT_EQ(mapped_pixel(buffer.ptr(), 5, 5), blue);
  EXPECT_EQ(mapped_pixel(buffer.ptr(), 195, 95), green);
  // The target is the host's again: it draws on it itself.
  target->BeginDraw();
  D2D1_COLOR_F white{1, 1, 1, 1};
  target->Clear(&white);
  EXPECT_EQ(target->EndDraw(nullptr, nullptr), S_OK);
  EXPECT_EQ(mapped_pixel(buffer.ptr(), 25, 12), 0xFFFFFFFF);
}

// The window's own paint and what each host surface gets of it are the same pixels, on a page
// of text, a rounded border, a gradient and a shadow.
TEST_F(HostSurfaces, EverySurfaceGetsThePixelsOfTheWindowsOwnPaint) {
  const char* page = R"page(<html style="background:#fff"><body style="margin:4px; font: 13px sans-serif">
<p style="margin:0">Surfaces <b>and</b> targets</p>
<div style="width:60px; height:20px; border:2px solid #369; border-radius:6px; box-shadow: 2px 2px 3px #888;
 background: linear-gradient(to right, #f80, #08f)"></div></body></html>)page";
  constexpr int width = 120, height = 60;
  HWND window_hwnd = show(page, width, height);
  UpdateWindow(window_hwnd);
  winapi_testing::window_pixels own = winapi_testing::backing_image(window_hwnd);
  ASSERT_EQ(own.width, width);
  ASSERT_GT(std::set<uint32_t>(own.pixels.begin(), own.pixels.end()).size(), 40u) << "glyph edges, gradient and shadow";
  auto differing = [&](auto&& pixel_at) {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += pixel_at(x, y) != own.at(x, y);
    return n;
  };

  com::asset<IDXGISwapChain1> chain;
  HWND host = host_window(width, height, chain);
  com::asset<IDXGISurface> buffer = back_buffer(chain.ptr());
  com::asset<ID2D1RenderTarget> target = target_over(buffer.ptr());
  ASSERT_TRUE(target);
  ASSERT_EQ(api->draw_to_host_target(window_hwnd, target.ptr()), 1);
  EXPECT_EQ(differing([&](int x, int y) { return mapped_pixel(buffer.ptr(), x, y); }), 0) << "host target";

  target = nullptr;
  ASSERT_EQ(api->draw_to_surface(window_hwnd, 0, buffer.ptr()), 1);
  EXPECT_EQ(differing([&](int x, int y) { return mapped_pixel(buffer.ptr(), x, y); }), 0) << "DXGI surface";

  buffer = nullptr;
  ASSERT_EQ(surface_host_show(host, chain.ptr(), page), 1);
  ASSERT_EQ(api->draw_to_swap_chain(host, 0, 0), 1);
  ASSERT_EQ(chain->Present(1, 0), S_OK);
  winapi_testing::window_pixels shown = winapi_testing::backing_image(host);
  ASSERT_EQ(shown.width, width);
  EXPECT_EQ(differing([&](int x, int y) { return shown.at(x, y); }), 0) << "swap chain";
}

TEST_F(HostSurfaces, SurfaceGetsTheElementAtItsOrigin) {
  HWND window_hwnd = show(surfaces_page, 200, 100);
  com::asset<IDXGISwapChain1> chain;
  host_window(40, 20, chain);
  com::asset<IDXGISurface> buffer = back_buffer(chain.ptr());
  ASSERT_EQ(api->draw_to_surface(window_hwnd, by_id("box"), buffer.ptr()), 1);
  EXPECT_EQ(mapped_pixel(buffer.ptr(), 0, 0), red);
  EXPECT_EQ(mapped_pixel(buffer.ptr(), 15, 7), red);
  EXPECT_EQ(mapped_pixel(buffer.ptr(), 20, 3), 0u) << "nothing drawn beside the element";

  // From another thread the drawing runs on the window's.
  com::asset<IDXGISwapChain1> other_chain;
  host_window(40, 20, other_chain);
  com::asset<IDXGISurface> other_buffer = back_buffer(other_chain.ptr());
  int32_t drawn = 0;
  trovex_handle box = by_id("box");
  from_other_thread([&] { drawn = api->draw_to_surface(window_hwnd, box, other_buffer.ptr()); });
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(mapped_pixel(other_buffer.ptr(), 15, 7), red);

  // Without a valid element, the document.
  trovex_handle stale = 0;
  ASSERT_EQ(api->new_element("div", nullptr, &stale), 0);
  ASSERT_EQ(api->element_release(stale), 0);
  ASSERT_EQ(api->draw_to_surface(window_hwnd, stale, buffer.ptr()), 1);
  EXPECT_EQ(mapped_pixel(buffer.ptr(), 25, 12), red);
  EXPECT_EQ(mapped_pixel(buffer.ptr(), 5, 5), blue);
}

TEST_F(HostSurfaces, WhatTheEntriesCannotUseAnswersZero) {
  HWND window_hwnd = show(surfaces_page, 200, 100);
  com::asset<IDXGISwapChain1> chain;
  HWND host = host_window(60, 40, chain);
  com::asset<IDXGISurface> buffer = back_buffer(chain.ptr());
  D2D1_RENDER_TARGET_PROPERTIES p{};
  com::asset<ID2D1RenderTarget> target;
  ASSERT_EQ(d2d->CreateDxgiSurfaceRenderTarget(buffer.ptr(), &p, target.target()), S_OK);
  trovex_handle stale = 0;
  ASSERT_EQ(api->new_element("div", nullptr, &stale), 0);
  ASSERT_EQ(api->element_release(stale), 0);

  int32_t answers[SURFACE_HOST_REFUSALS];
  std::memset(answers, 0x7F, sizeof answers);
  surface_host_refusals(window_hwnd, stale, target.ptr(), chain.ptr(), buffer.ptr(), answers);
  for (int i = 0; i < SURFACE_HOST_REFUSALS; ++i) EXPECT_EQ(answers[i], 0) << "refusal " << i;

  // An element of another window is not this window's layer.
  ASSERT_EQ(surface_host_show(host, chain.ptr(), surfaces_page), 1);
  EXPECT_EQ(api->draw_to_swap_chain(host, by_id("box"), 0), 0);
  EXPECT_EQ(surface_host_show(host, chain.ptr(), surfaces_page), 0) << "one engine window per host window";
}

}  // namespace

