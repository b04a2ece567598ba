// The Direct2D surface (d2d::graphics on a 1920 x 1080 bitmap) against the same work done
// without it, in one run (the scene includes making the surface and writing its pixels back;
// the other figures draw on one surface made before the loop): a scene of bordered rounded rectangles, gradients, images and glyph
// runs against cairo drawing it directly; 10,000 solid and half-transparent fills against
// pixman on the same pixels; 10,000 glyph runs against cairo_show_glyphs with cairo's FreeType
// fonts; a full-frame clear against memset of the frame's bytes.
#include <cairo-ft.h>
#include <cairo.h>
#include <pixman.h>

#include <cstring>
#include <vector>

#include "gool/bitmap.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/font.h"
#include "platform/windows/d2d/graphics.h"
#include "cairo_scene.h"
#include "scene_gradient.h"
#include "ratio_reporter.h"

namespace {

// Registers pairs of benchmarks, one drawing through d2d::graphics and one through cairo, pixman
// or memset, then prints a ratio for each pair. Both halves of a pair take their input from one
// lazily built bench_scene and write into its single frame bitmap, so they see the same
// rectangles, glyphs and pixels. Setup belongs before each timed loop, and anything inside the
// loop counts towards the figure. The pixels one benchmark leaves are what the next one finds.
constexpr int width = 1920, height = 1080;
// Gradients, images and runs index the first entries of box_rects, so none may exceed boxes;
// glyph_runs indexes fill_rects and may not exceed fills.
constexpr int boxes = 2000, gradients = 200, images = 100, runs = 500, fills = 10000, glyph_runs = 10000;
const char font_file[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Members initialise in declaration order: app must stay above font, which is created through it.
struct bench_scene {
  d2d::application* app = static_cast<d2d::application*>(mswin::application::instance());
  tool::handle<gool::bitmap> frame{new gool::bitmap({width, height}, true, true)};
  tool::handle<gool::bitmap> picture{new gool::bitmap({64, 64}, true, true)};
  tool::handle<gool::font> font = app->create_font(u"DejaVu Sans", 14.0f, 400, false);
  std::vector<scene_rect> box_rects = scene_rects(boxes, 4, 120, width, height);
  std::vector<scene_rect> fill_rects = scene_rects(fills, 4, 60, width, height);
  std::vector<UINT16> glyphs;
  std::vector<cairo_glyph_t> cairo_glyphs;
  FT_Library ft = nullptr;
  FT_Face face = nullptr;
  cairo_font_face_t* cairo_face = nullptr;

  bench_scene() {
    tool::tslice<gool::argb> px = picture->pixels_for_write();
    // Stripes eight pixels wide: pixels 0 to 7 are half-transparent, 8 to 15 opaque. A 64-pixel
    // row holds eight stripes, an even number, so rows packed without padding line up into
    // columns.
    for (size_t i = 0; i < px.length; ++i) px[i] = (i / 8) % 2 ? 0xFF336699 : 0x80FF8000;
    // Glyph indices belong to one font. These come from font but are also drawn through
    // cairo_face, so font_file must be the same typeface.
    for (char16_t c : std::u16string(u"Hello, world")) glyphs.push_back(font->glyph_index(c));
    FT_Init_FreeType(&ft);
    FT_New_Face(ft, font_file, 0, &face);
    // The cairo face keeps using the FreeType face, which therefore has to stay open as long as
    // cairo_face is drawn with.
    cairo_face = cairo_ft_font_face_create_for_ft_face(face, 0);
    float x = 0;
    for (UINT16 g : glyphs) {
      float w = 0, h = 0;
      font->glyph_advance(g, 14.0f, w, h);
      // Positions are relative to the start of the run: advances of 10 and 8 would put the third
      // glyph at x = 18. The size passed to glyph_advance has to match the size drawn.
      cairo_glyphs.push_back({g, x, 0});
      x += w;
    }
  }
  // Casts away const because cairo, pixman and memset write straight into the frame. Callers treat
  // rows as packed, width * 4 = 7,680 bytes apart.
  uint32_t* bits() { return const_cast<uint32_t*>(frame->pixels().start); }
};

// Built on the first call, which each benchmark makes before its loop, so loading fonts and making
// rectangles is not timed.
bench_scene& scene() {
  static bench_scene s;
  return s;
}

void BM_scene_d2d(benchmark::State& state) {
  bench_scene& s = scene();
  // Brushes are made once, outside the timed loop; only filling with them is measured.
  std::vector<tool::handle<gool::linear_brush>> brushes;
  for (int i = 0; i < gradients; ++i) brushes.push_back(scene_gradient(i));
  for (auto _ : state) {
    // gg owns the surface and g merely borrows it. gg is released at the end of every pass, so
    // that cost is timed too.
    tool::handle<gool::graphics> gg = s.app->create_bits_graphics(s.frame.ptr(), 0xFFFFFFFF);
    auto* g = static_cast<d2d::graphics*>(gg.ptr());
    tool::handle<gool::path> p;
    for (const scene_rect& r : s.box_rects) {
      g->fill_round_rect_color({float(r.x), float(r.y), float(r.x + r.w), float(r.y + r.h)}, {4, 4}, 0xFFEEEEEE);
      g->draw_line_color({float(r.x), float(r.y)}, {float(r.x + r.w), float(r.y)}, 0xFF333333, 1);
    }
    for (int i = 0; i < gradients; ++i) {
      const scene_rect& r = s.box_rects[size_t(i)];
      g->fill_rect_brush({float(r.x), float(r.y), float(r.x + r.w), float(r.y + r.h)}, brushes[size_t(i)].ptr());
    }
    for (int i = 0; i < images; ++i) g->draw_image_at_int(s.picture.ptr(), {s.box_rects[size_t(i)].x, s.box_rects[size_t(i)].y});
    // The run points into s.glyphs, which must not be resized while it is in use. With null
    // advances DirectWrite spaces the glyphs by the font's own widths.
    DWRITE_GLYPH_RUN run{static_cast<d2d::font*>(s.font.ptr())->face(), 14.0f, UINT32(s.glyphs.size()), s.glyphs.data(),
                         nullptr, nullptr, FALSE, 0};
    for (int i = 0; i < runs; ++i)
      g->draw_glyph_run(run, DWRITE_MEASURING_MODE_NATURAL, {float(s.box_rects[size_t(i)].x), float(s.box_rects[size_t(i)].y + 20)},
                        0xFF000000);
  }
}

void BM_scene_cairo(benchmark::State& state) {
  bench_scene& s = scene();
  run_cairo_scene(state, {s.bits(), width, height, s.picture->pixels().start, s.box_rects, gradients, images, runs,
                          s.cairo_face, s.cairo_glyphs});
}

// One surface for the whole run: what is measured is the drawing, not making the surface.
void d2d_fill_run(benchmark::State& state, gool::argb color) {
  bench_scene& s = scene();
  // Keeps the frame's present pixels instead of starting from a background colour.
  tool::handle<gool::graphics> g = s.app->create_bits_graphics(s.frame.ptr(), gool::application::keep_bitmap_content);
  for (auto _ : state)
    for (const scene_rect& r : s.fill_rects) g->fill_rect_color({r.x, r.y, r.x + r.w, r.y + r.h}, color);
  state.SetItemsProcessed(state.iterations() * fills);
}

void BM_fills_d2d_opaque(benchmark::State& state) { d2d_fill_run(state, 0xFF336699); }
void BM_fills_d2d_translucent(benchmark::State& state) { d2d_fill_run(state, 0x80336699); }

void pixman_fill_run(benchmark::State& state, bool translucent) {
  bench_scene& s = scene();
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, s.bits(), width * 4);
  pixman_color_t opaque{0x3333, 0x6666, 0x9999, 0xFFFF};
  // Pixman colours are premultiplied, 16 bits a channel: 0x33 widens to 0x3333, and at half alpha
  // becomes 0x1999. This matches 0x80336699 on the Direct2D side.
  pixman_color_t half{0x1999, 0x3333, 0x4CCC, 0x8000};
  pixman_image_t* solid = pixman_image_create_solid_fill(&half);
  for (auto _ : state)
    for (const scene_rect& r : s.fill_rects) {
      // The fields are 16-bit, enough for a 1920 x 1080 frame; a coordinate above 32,767 would
      // wrap.
      pixman_rectangle16_t rect{int16_t(r.x), int16_t(r.y), uint16_t(r.w), uint16_t(r.h)};
      if (translucent)
        pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, image, 0, 0, 0, 0, r.x, r.y, r.w, r.h);
      else
        pixman_image_fill_rectangles(PIXMAN_OP_OVER, image, &opaque, 1, &rect);
    }
  pixman_image_unref(solid);
  // Frees only pixman's wrapper; the pixels belong to the frame.
  pixman_image_unref(image);
  state.SetItemsProcessed(state.iterations() * fills);
}

void BM_fills_pixman_opaque(benchmark::State& state) { pixman_fill_run(state, false); }
void BM_fills_pixman_translucent(benchmark::State& state) { pixman_fill_run(state, true); }

void BM_glyphs_d2d(benchmark::State& state) {
  bench_scene& s = scene();
  DWRITE_GLYPH_RUN run{static_cast<d2d::font*>(s.font.ptr())->face(), 14.0f, UINT32(s.glyphs.size()), s.glyphs.data(),
                       nullptr, nullptr, FALSE, 0};
  // Made before the loop, so unlike BM_scene_d2d this leaves surface creation out of the figure.
  tool::handle<gool::graphics> gg = s.app->create_bits_graphics(s.frame.ptr(), 0xFFFFFFFF);
  auto* g = static_cast<d2d::graphics*>(gg.ptr());
  for (auto _ : state)
    for (int i = 0; i < glyph_runs; ++i)
      g->draw_glyph_run(run, DWRITE_MEASURING_MODE_NATURAL, {float(s.fill_rects[size_t(i)].x), float(s.fill_rects[size_t(i)].y + 14)},
                        0xFF000000);
  state.SetItemsProcessed(state.iterations() * glyph_runs);
}

void BM_glyphs_cairo(benchmark::State& state) {
  bench_scene& s = scene();
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(s.bits()),
                                                                 CAIRO_FORMAT_ARGB32, width, height, width * 4);
  // A scratch array, so that s.cairo_glyphs keeps its run-relative positions for every placement.
  std::vector<cairo_glyph_t> placed = s.cairo_glyphs;
  cairo_t* cr = cairo_create(surface);
  cairo_set_font_face(cr, s.cairo_face);
  cairo_set_font_size(cr, 14);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (auto _ : state) {
    for (int i = 0; i < glyph_runs; ++i) {
      const scene_rect& r = s.fill_rects[size_t(i)];
      place_glyphs(placed, s.cairo_glyphs, r.x, r.y + 14);
      cairo_show_glyphs(cr, placed.data(), int(placed.size()));
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(state.iterations() * glyph_runs);
}

void BM_clear_d2d(benchmark::State& state) {
  bench_scene& s = scene();
  tool::handle<gool::graphics> g = s.app->create_bits_graphics(s.frame.ptr(), 0xFF102030);
  for (auto _ : state) g->clear_rect({0, 0, width, height});
  // iterations() is 64-bit and comes first, so the whole product is computed in 64 bits. One pass
  // counts 8,294,400 bytes.
  state.SetBytesProcessed(state.iterations() * width * height * 4);
}

void BM_clear_memset(benchmark::State& state) {
  bench_scene& s = scene();
  for (auto _ : state) {
    std::memset(s.bits(), 0x33, size_t(width) * height * 4);
    // Makes the compiler assume the written memory is read, so it cannot drop the repeated memset.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * width * height * 4);
}

BENCHMARK(BM_scene_d2d);
BENCHMARK(BM_scene_cairo);
BENCHMARK(BM_fills_d2d_opaque);
BENCHMARK(BM_fills_pixman_opaque);
BENCHMARK(BM_fills_d2d_translucent);
BENCHMARK(BM_fills_pixman_translucent);
BENCHMARK(BM_glyphs_d2d);
BENCHMARK(BM_glyphs_cairo);
BENCHMARK(BM_clear_d2d);
BENCHMARK(BM_clear_memset);

}  // namespace

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    // The last two arguments are the names BENCHMARK derives from the functions, so renaming a
    // benchmark means changing its string here.
    t.print_ratio("scene through d2d::graphics / cairo directly", "BM_scene_d2d", "BM_scene_cairo");
    t.print_ratio("10,000 opaque fills / pixman fill_rectangles", "BM_fills_d2d_opaque", "BM_fills_pixman_opaque");
    t.print_ratio("10,000 translucent fills / pixman composite32", "BM_fills_d2d_translucent",
                  "BM_fills_pixman_translucent");
    t.print_ratio("10,000 glyph runs / cairo_show_glyphs", "BM_glyphs_d2d", "BM_glyphs_cairo");
    t.print_ratio("1920x1080 clear / memset", "BM_clear_d2d", "BM_clear_memset");
  });
}
