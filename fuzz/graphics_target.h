// What the graphics fuzz targets share: owning references and a small DC render target over a
// DIB section, with a black brush, to draw what they made.
#pragma once

#include "d2d1_1.h"
#include "windows.h"

// Owns one COM reference and releases it when destroyed. Copying is deleted because two owners
// would release it twice.
template <class T>
struct held {
  T* p = nullptr;
  held() = default;
  held(const held&) = delete;
  held& operator=(const held&) = delete;
  ~held() {
    if (p) p->Release();
  }
  // For a call that writes a new pointer. Whatever p held is overwritten without a release, so p
  // must still be null.
  T** out() { return &p; }
  void** out_void() { return reinterpret_cast<void**>(&p); }
};

class dib_render_target {
 public:
  explicit dib_render_target(int size, float brush_alpha = 1) {
    BITMAPINFO info{};
    // The negative height makes the rows run top down.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    section_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc_, section_);
    D2D1_RENDER_TARGET_PROPERTIES p{D2D1_RENDER_TARGET_TYPE_SOFTWARE,
                                    {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED}, 96, 96,
                                    D2D1_RENDER_TARGET_USAGE_NONE, D2D1_FEATURE_LEVEL_DEFAULT};
    RECT all{0, 0, size, size};
    // Each step uses what the one before made, so the chain stops at the first failure and leaves
    // the later pointers null.
    ready_ = D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, IID_ID2D1Factory, nullptr, factory.out_void()) == S_OK &&
             factory.p->CreateDCRenderTarget(&p, target.out()) == S_OK && target.p->BindDC(dc_, &all) == S_OK &&
             target.p->CreateSolidColorBrush(D2D1_COLOR_F{0, 0, 0, brush_alpha}, brush.out()) == S_OK;
  }
  ~dib_render_target() {
    // The DC goes first, since a bitmap still selected into a DC cannot be deleted.
    DeleteDC(dc_);
    DeleteObject(section_);
  }
  bool ready() const { return ready_; }

  held<ID2D1Factory> factory;
  held<ID2D1DCRenderTarget> target;
  held<ID2D1SolidColorBrush> brush;

 private:
  HBITMAP section_ = nullptr;
  // Made before the constructor body runs, which selects the section into it.
  HDC dc_ = CreateCompatibleDC(nullptr);
  bool ready_ = false;
};
