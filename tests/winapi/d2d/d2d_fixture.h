// Helpers of the Direct2D tests: owning references, a DC render target bound to a DIB section
// whose pixels the tests read, brushes by colour word, and colour comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <string>
#include <utility>

#include "d2d1_1.h"
#include "windows.h"

namespace d2d_test {

// Colour words as the tests' surfaces hold them: alpha, red, green, blue from the high byte.
constexpr uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF, black = 0xFF000000,
                   transparent = 0;

template <class T>
class ptr {
 public:
  ptr() = default;
  ptr(const ptr&) = delete;
  ptr& operator=(const ptr&) = delete;
  ptr(ptr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ptr& operator=(ptr&& other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ptr() {
    if (p_) p_->Release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T** out() {
    if (p_) p_->Release();
    p_ = nullptr;
    return &p_;
  }
  void** out_void() { return reinterpret_cast<void**>(out()); }

 private:
  T* p_ = nullptr;
};

inline ptr<ID2D1Factory> make_factory() {
  ptr<ID2D1Factory> f;
  EXPECT_EQ(D2D1CreateFactory(D2D1_FACTORY_TYPE_MULTI_THREADED, IID_ID2D1Factory, nullptr, f.out_void()), S_OK);
  return f;
}

// 0xAARRGGBB as a straight Direct2D colour.
inline D2D1_COLOR_F color(uint32_t argb) {
  return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f, (argb >> 24) / 255.0f};
}

// Premultiplied pixels equal within `tolerance` per channel.
inline ::testing::AssertionResult near_pixel(uint32_t actual, uint32_t expected, int tolerance = 2) {
  for (int shift = 0; shift < 32; shift += 8) {
    int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance) {
      char text[64];
      std::snprintf(text, sizeof text, "0x%08X, expected 0x%08X", actual, expected);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

inline D2D1_RENDER_TARGET_PROPERTIES dc_properties(D2D1_ALPHA_MODE alpha = D2D1_ALPHA_MODE_PREMULTIPLIED,
                                                   float dpi = 96) {
  return {D2D1_RENDER_TARGET_TYPE_SOFTWARE, {DXGI_FORMAT_B8G8R8A8_UNORM, alpha}, dpi, dpi,
          D2D1_RENDER_TARGET_USAGE_GDI_COMPATIBLE, D2D1_FEATURE_LEVEL_DEFAULT};
}

// A DIB section of the size (top-down unless asked otherwise) in a memory device context,
// with a DC render target bound to all of it.
class dib_target {
 public:
  explicit dib_target(int width, int height, bool top_down = true, D2D1_RENDER_TARGET_PROPERTIES p = dc_properties())
      : width_(width), height_(height), top_down_(top_down) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, top_down ? -height : height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    section_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    SelectObject(dc_, section_);
    factory = make_factory();
    EXPECT_EQ(factory->CreateDCRenderTarget(&p, target.out()), S_OK);
    RECT all{0, 0, width, height};
    EXPECT_EQ(target->BindDC(dc_, &all), S_OK);
    EXPECT_EQ(target->QueryInterface(IID_ID2D1DeviceContext, context.out_void()), S_OK);
  }
  ~dib_target() {
    DeleteDC(dc_);
    DeleteObject(section_);
  }

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The premultiplied 0xAARRGGBB word at (x, y), y from the top.
  uint32_t pixel(int x, int y) const { return bits_[size_t(top_down_ ? y : height_ - 1 - y) * width_ + x]; }
  void set_pixel(int x, int y, uint32_t v) { bits_[size_t(top_down_ ? y : height_ - 1 - y) * width_ + x] = v; }

  // Runs one drawing session and answers EndDraw.
  template <class Draw>
  HRESULT draw(Draw d) {
    target->BeginDraw();
    d(target.get());
    return target->EndDraw();
  }
  ptr<ID2D1SolidColorBrush> brush(uint32_t argb) {
    ptr<ID2D1SolidColorBrush> b;
    D2D1_COLOR_F c = color(argb);
    EXPECT_EQ(target->CreateSolidColorBrush(&c, nullptr, b.out()), S_OK);
    return b;
  }
  // The smallest rectangle holding every pixel that is not `background` (empty: left > right).
  RECT ink(uint32_t background = 0) const {
    RECT r{width_, height_, -1, -1};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (pixel(x, y) != background) {
          r.left = std::min<LONG>(r.left, x), r.right = std::max<LONG>(r.right, x);
          r.top = std::min<LONG>(r.top, y), r.bottom = std::max<LONG>(r.bottom, y);
        }
    return r;
  }

  ptr<ID2D1Factory> factory;
  ptr<ID2D1DCRenderTarget> target;
  ptr<ID2D1DeviceContext> context;

 private:
  int width_, height_;
  bool top_down_;
  HBITMAP section_ = nullptr;
  HDC dc_ = nullptr;
  uint32_t* bits_ = nullptr;
};

struct pixel_at {
  int x, y;
  uint32_t colour;
};

inline void expect_pixels(const dib_target& t, std::initializer_list<pixel_at> expected) {
  for (const pixel_at& p : expected) EXPECT_EQ(t.pixel(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
}

}  // namespace d2d_test
