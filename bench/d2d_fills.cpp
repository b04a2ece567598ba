// The Direct2D layer's rectangle fills and full-frame clear on a 1920 x 1080 bitmap, against
// pixman on the same pixels (the floor without any drawing library: pixman_image_fill_rectangles
// for opaque fills, pixman_image_composite32 for half-transparent ones) and memset of the
// frame's 8,294,400 bytes.
#include <pixman.h>

#include <cstring>
#include <vector>

#include "d2d1_1.h"
#include "ratio_reporter.h"
#include "windows.h"

namespace {

constexpr int width = 1920, height = 1080, fills = 10000;

// A DIB section, a DC render target drawing into it, the same bits as a pixman image, and the
// rectangles every contestant fills.
struct frame {
  uint32_t* bits = nullptr;
  HBITMAP section;
  HDC dc = CreateCompatibleDC(nullptr);
  ID2D1Factory* factory = nullptr;
  ID2D1DCRenderTarget* target = nullptr;
  ID2D1SolidColorBrush* opaque = nullptr;
  ID2D1SolidColorBrush* translucent = nullptr;
  pixman_image_t* image;
  std::vector<pixman_rectangle16_t> rects;

  frame() {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    SelectObject(dc, section);
    D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, IID_ID2D1Factory, nullptr, reinterpret_cast<void**>(&factory));
    D2D1_RENDER_TARGET_PROPERTIES p{D2D1_RENDER_TARGET_TYPE_SOFTWARE,
                                    {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED}, 96, 96,
                                    D2D1_RENDER_TARGET_USAGE_GDI_COMPATIBLE, D2D1_FEATURE_LEVEL_DEFAULT};
    factory->CreateDCRenderTarget(&p, &target);
    RECT all{0, 0, width, height};
    target->BindDC(dc, &all);
    target->CreateSolidColorBrush(D2D1_COLOR_F{0.2f, 0.4f, 0.6f, 1}, &opaque);
    target->CreateSolidColorBrush(D2D1_COLOR_F{0.2f, 0.4f, 0.6f, 0.5f}, &translucent);
    image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, bits, width * 4);
    uint32_t x = 2463534242u;
    auto next = [&](int range) {
      x ^= x << 13, x ^= x >> 17, x ^= x << 5;
      return int(x % uint32_t(range));
    };
    for (int i = 0; i < fills; ++i) {
      int w = 4 + next(60), h = 4 + next(60);
      rects.push_back({int16_t(next(width - w)), int16_t(next(height - h)), uint16_t(w), uint16_t(h)});
    }
  }
};

frame& shared() {
  static frame f;
  return f;
}

void d2d_fills(benchmark::State& state, ID2D1SolidColorBrush* frame::*brush) {
  frame& f = shared();
  for (auto _ : state) {
    f.target->BeginDraw();
    for (const pixman_rectangle16_t& r : f.rects)
      f.target->FillRectangle(D2D1_RECT_F{float(r.x), float(r.y), float(r.x + r.width), float(r.y + r.height)},
                              f.*brush);
    if (f.target->EndDraw() != S_OK) state.SkipWithError("EndDraw failed");
  }
  state.SetItemsProcessed(state.iterations() * fills);
}

void BM_d2d_opaque_fills(benchmark::State& state) { d2d_fills(state, &frame::opaque); }
void BM_d2d_translucent_fills(benchmark::State& state) { d2d_fills(state, &frame::translucent); }

void BM_pixman_opaque_fills(benchmark::State& state) {
  frame& f = shared();
  pixman_color_t color{0x3333, 0x6666, 0x9999, 0xFFFF};
  // One call per rectangle, as the layer is called: handed all at once, pixman first builds
  // one region of them, which costs more than the fills.
  for (auto _ : state)
    for (const pixman_rectangle16_t& r : f.rects) pixman_image_fill_rectangles(PIXMAN_OP_OVER, f.image, &color, 1, &r);
  state.SetItemsProcessed(state.iterations() * fills);
}

void BM_pixman_translucent_fills(benchmark::State& state) {
  frame& f = shared();
  // Premultiplied half-transparent colour, as the layer's brush gives it.
  pixman_color_t color{0x1999, 0x3333, 0x4CCC, 0x8000};
  pixman_image_t* solid = pixman_image_create_solid_fill(&color);
  for (auto _ : state)
    for (const pixman_rectangle16_t& r : f.rects)
      pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, f.image, 0, 0, 0, 0, r.x, r.y, r.width, r.height);
  pixman_image_unref(solid);
  state.SetItemsProcessed(state.iterations() * fills);
}

void BM_d2d_clear(benchmark::State& state) {
  frame& f = shared();
  D2D1_COLOR_F color{0.1f, 0.2f, 0.3f, 1};
  for (auto _ : state) {
    f.target->BeginDraw();
    f.target->Clear(&color);
    if (f.target->EndDraw() != S_OK) state.SkipWithError("EndDraw failed");
  }
  state.SetBytesProcessed(state.iterations() * width * height * 4);
}

void BM_memset_clear(benchmark::State& state) {
  frame& f = shared();
  for (auto _ : state) {
    std::memset(f.bits, 0x33, size_t(width) * height * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * width * height * 4);
}

BENCHMARK(BM_d2d_opaque_fills);
BENCHMARK(BM_pixman_opaque_fills);
BENCHMARK(BM_d2d_translucent_fills);
BENCHMARK(BM_pixman_translucent_fills);
BENCHMARK(BM_d2d_clear);
BENCHMARK(BM_memset_clear);

}  // namespace

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("10,000 opaque fills / pixman fill_rectangles", "BM_d2d_opaque_fills", "BM_pixman_opaque_fills");
    t.print_ratio("10,000 translucent fills / pixman composite32", "BM_d2d_translucent_fills",
                  "BM_pixman_translucent_fills");
    t.print_ratio("1920x1080 clear / memset", "BM_d2d_clear", "BM_memset_clear");
  });
}
