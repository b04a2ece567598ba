// The GDI+ surface (gdi::graphics on a 1920 x 1080 bitmap) against cairo drawing the same scene
// directly, in one run: the Direct2D benchmark's scene of bordered rounded rectangles,
// gradients, images and glyph runs, each side making its surface, clearing the frame and
// writing its pixels back. The glyph runs take the same glyphs at the same pen positions,
// FreeType's advances at 14 pixels, on both sides.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "gool/bitmap.h"
#include "platform/windows/gdi/application.h"
#include "platform/windows/gdi/font.h"
#include "platform/windows/gdi/font_pool.h"
#include "platform/windows/gdi/graphics.h"
#include "cairo_scene.h"
#include "scene_gradient.h"
#include "ratio_reporter.h"

namespace {

constexpr int width = 1920, height = 1080;
// Gradients, images and glyph runs are placed at the first rectangles of box_rects, so none of
// these counts may exceed boxes.
constexpr int boxes = 2000, gradients = 200, images = 100, runs = 500;
const char font_file[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Both benchmarks take their input from this one object, so box positions, picture and pen
// positions agree. Members are destroyed in reverse order, so the font is released before the
// application that created it.
struct bench_scene {
  tool::handle<mswin::application> app = gdi::application::create();
  tool::handle<gool::bitmap> frame{new gool::bitmap({width, height}, true, true)};
  tool::handle<gool::bitmap> picture{new gool::bitmap({64, 64}, true, true)};
  tool::handle<gool::font> font;
  std::vector<scene_rect> box_rects = scene_rects(boxes, 4, 120, width, height);
  std::vector<UINT16> glyphs;
  std::vector<Gdiplus::PointF> pen;
  std::vector<cairo_glyph_t> cairo_glyphs;
  FT_Library ft = nullptr;
  FT_Face face = nullptr;
  cairo_font_face_t* cairo_face = nullptr;

  bench_scene() {
    tool::tslice<gool::argb> px = picture->pixels_for_write();
    // Vertical stripes 8 pixels wide: pixels 0 to 7 take the half-transparent colour and 8 to 15
    // the opaque one. A row is 64 pixels, an even number of stripes, so pixel 64 starts the next
    // row with the first colour again.
    for (size_t i = 0; i < px.length; ++i) px[i] = (i / 8) % 2 ? 0xFF336699 : 0x80FF8000;
    if (app) font = app->create_font(u"DejaVu Sans", 14.0f, 400, false);
    if (font) gdi::realize_font(static_cast<gdi::font*>(font.ptr()));
    FT_Init_FreeType(&ft);
    FT_New_Face(ft, font_file, 0, &face);
    FT_Set_Pixel_Sizes(face, 0, 14);
    cairo_face = cairo_ft_font_face_create_for_ft_face(face, 0);
    float x = 0;
    for (char16_t c : std::u16string(u"Hello, world")) {
      FT_UInt g = FT_Get_Char_Index(face, c);
      // Each side keeps its own glyph index for the character. FreeType's stands in when there is
      // no font, a case in which the GDI+ benchmark skips itself.
      glyphs.push_back(font ? font->glyph_index(c) : UINT16(g));
      cairo_glyphs.push_back({g, x, 0});
      pen.push_back({x, 0});
      FT_Load_Glyph(face, g, FT_LOAD_DEFAULT);
      // FreeType gives advances in 64ths of a pixel, so 576 moves the pen 9 pixels. The pen moves
      // after the glyph is stored, which leaves the first one at 0.
      x += float(face->glyph->advance.x) / 64.0f;
    }
  }
  uint32_t* bits() { return const_cast<uint32_t*>(frame->pixels().start); }
};

// Built on the first call, which each benchmark makes before its timed loop.
bench_scene& scene() {
  static bench_scene s;
  return s;
}

void BM_scene_gdiplus(benchmark::State& state) {
  bench_scene& s = scene();
  auto* font = s.font ? static_cast<gdi::font*>(s.font.ptr())->gdiplus_font() : nullptr;
  if (!s.app || !font) return state.SkipWithError("the GDI+ application or its font could not be made");
  std::vector<tool::handle<gool::linear_brush>> brushes;
  for (int i = 0; i < gradients; ++i) brushes.push_back(scene_gradient(i));
  GpSolidFill* black = nullptr;
  GdipCreateSolidFill(0xFF000000, &black);
  // Sized once here and overwritten for each run, so the loop allocates nothing for positions.
  std::vector<Gdiplus::PointF> placed = s.pen;
  for (auto _ : state) {
    // The handle ends with the iteration, so releasing the surface is timed along with the
    // drawing.
    tool::handle<gool::graphics> gg = s.app->create_bits_graphics(s.frame.ptr(), 0xFFFFFFFF);
    auto* g = static_cast<gdi::graphics*>(gg.ptr());
    for (const scene_rect& r : s.box_rects) {
      g->fill_round_rect_color({float(r.x), float(r.y), float(r.x + r.w), float(r.y + r.h)}, {4, 4}, 0xFFEEEEEE);
      g->draw_line_color({float(r.x), float(r.y)}, {float(r.x + r.w), float(r.y)}, 0xFF333333, 1);
    }
    for (int i = 0; i < gradients; ++i) {
      const scene_rect& r = s.box_rects[size_t(i)];
      g->fill_rect_brush({float(r.x), float(r.y), float(r.x + r.w), float(r.y + r.h)}, brushes[size_t(i)].ptr());
    }
    for (int i = 0; i < images; ++i) g->draw_image_at_int(s.picture.ptr(), {s.box_rects[size_t(i)].x, s.box_rects[size_t(i)].y});
    for (int i = 0; i < runs; ++i) {
      const scene_rect& r = s.box_rects[size_t(i)];
      // The baseline lies 20 pixels below the box's top: a pen at 9 in a box at (100, 50) puts its
      // glyph at (109, 70).
      for (size_t k = 0; k < placed.size(); ++k) placed[k] = {s.pen[k].X + float(r.x), float(r.y + 20)};
      // Flags of 0 make GDI+ read the array as glyph indices, not characters, and take one
      // position for each glyph.
      g->check_call(GdipDrawDriverString(g->target(), s.glyphs.data(), INT(s.glyphs.size()), font, black, placed.data(), 0,
                                         nullptr));
    }
  }
  GdipDeleteBrush(black);
  // The last scene's pixels, written back: a surface that drew nothing would time nothing.
  size_t inked = 0;
  for (gool::argb p : s.frame->pixels()) inked += p != 0xFFFFFFFFu;
  // At least 207,360 of the 2,073,600 pixels must differ from white.
  if (inked < size_t(width) * height / 10) state.SkipWithError("the GDI+ scene left the frame nearly blank");
}

void BM_scene_cairo(benchmark::State& state) {
  bench_scene& s = scene();
  // Cairo draws into the memory of the same frame bitmap and needs no GDI+ font.
  run_cairo_scene(state, {s.bits(), width, height, s.picture->pixels().start, s.box_rects, gradients, images, runs,
                          s.cairo_face, s.cairo_glyphs});
}

BENCHMARK(BM_scene_gdiplus);
BENCHMARK(BM_scene_cairo);

}  // namespace

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    // The two names must match the registered benchmarks.
    t.print_ratio("scene through gdi::graphics / cairo directly (aim 1.3x or less)", "BM_scene_gdiplus", "BM_scene_cairo");
  });
}
