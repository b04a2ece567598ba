// A host drawing a scene through the graphics table (2,000 rounded rectangles filled and
// stroked, 200 gradient rectangles, 100 images and 500 text layouts) into a 1920 x 1080 image
// with image_paint, against the same scene drawn with cairo directly on an image surface of the
// same size. Both sides make their images, gradients and texts once before the loop (the text
// layouts laid out by the engine; cairo's texts turned into glyphs with its own
// cairo_scaled_font_text_to_glyphs) and in each round clear the frame, draw the scene and
// finish the frame. The outputs are compared after the run, the figures and pictures apart from
// the texts: the figures by the mean colours of small blocks, the texts by the ink each one
// leaves in its box (the two rasterizers place and hint glyph edges a little differently).
#include <cairo-ft.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "api/handle_registry.h"
#include "api/trovex_api.h"
#include "gool/bitmap.h"
#include "html/markup/name_registries.h"
#include "ratio_reporter.h"
#include "scene_rects.h"

namespace {

constexpr int width = 1920, height = 1080;
constexpr int boxes = 2000, gradients = 200, images = 100, texts = 500, picture_side = 64;
constexpr float corner = 4;
const char font_file[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char16_t text_style[] = u"font: 14px 'DejaVu Sans'; color: black";

// The parts of the scene a frame draws.
constexpr int figures = 1, words = 2;

std::u16string text_of(int i) {
  std::string s = "Item " + std::to_string(i) + " of the scene";
  return std::u16string(s.begin(), s.end());
}

// The picture both sides draw: premultiplied 0xAARRGGBB stripes, one of them half transparent.
std::vector<uint32_t> picture_pixels() {
  std::vector<uint32_t> px(picture_side * picture_side);
  for (size_t i = 0; i < px.size(); ++i) px[i] = (i / 8) % 2 ? 0xFF336699u : 0x80804000u;
  return px;
}

// The engine's side: a window whose root hosts the text layouts, and the objects made once.
struct table_scene {
  const trovex_api* api = trovex::get_api();
  const trovex_graphics_api* g = api->graphics_function_table();
  std::vector<scene_rect> rects = scene_rects(boxes, 8, 120, width, height);
  trovex_window window = nullptr;
  trovex_handle frame = 0, picture = 0;
  std::vector<trovex_handle> layouts;
  std::vector<scene_rect> text_boxes;
  float ascent = 0;
  bool ready = false;

  table_scene() {
    trovex_rect place{0, 0, 200, 100};
    window = api->create_window(TROVEX_WINDOW_POPUP, &place, nullptr, nullptr, nullptr);
    const char page[] = "<html><body></body></html>";
    trovex_handle root = 0;
    if (!window || api->load_html_bytes(window, reinterpret_cast<const uint8_t*>(page), sizeof page - 1, nullptr) != 1 ||
        api->window_root_element(window, &root) != 0)
      return;
    std::vector<uint32_t> px = picture_pixels();
    if (g->image_create(&frame, width, height, 0) != 0 ||
        g->image_create_from_pixmap(&picture, picture_side, picture_side, TROVEX_PIXMAP_PREMULTIPLIED, px.data()) != 0)
      return;
    for (int i = 0; i < texts; ++i) {
      std::u16string chars = text_of(i);
      trovex_handle t = 0;
      if (g->text_create_with_style(&t, chars.data(), uint32_t(chars.size()), root, text_style,
                                    uint32_t(std::char_traits<char16_t>::length(text_style))) != 0)
        return;
      float max_width = 0, h = 0;
      g->text_get_metrics(t, nullptr, &max_width, &h, &ascent, nullptr, nullptr);
      g->text_set_box(t, max_width, h);
      layouts.push_back(t);
      const scene_rect& r = rects[size_t(gradients + images + i)];
      text_boxes.push_back({r.x, r.y, int(max_width) + 1, int(h) + 1});
    }
    api->element_release(root);
    ready = true;
  }

  static void paint(void* tag, trovex_handle gx, uint32_t, uint32_t) { static_cast<table_scene*>(tag)->draw(gx); }

  void draw(trovex_handle gx) {
    if (parts & figures) draw_figures(gx);
    if (parts & words) draw_texts(gx);
  }
  void draw_figures(trovex_handle gx) {
    const float radii[8] = {corner, corner, corner, corner, corner, corner, corner, corner};
    g->set_line_width(gx, 1);
    g->set_line_color(gx, g->make_color(0x33, 0x33, 0x33, 255));
    g->set_fill_color(gx, g->make_color(0xEE, 0xEE, 0xEE, 255));
    for (const scene_rect& r : rects)
      g->draw_rounded_rectangle(gx, float(r.x), float(r.y), float(r.x + r.w), float(r.y + r.h), radii);
    g->set_line_width(gx, 0);
    const trovex_color_stop stops[2] = {{g->make_color(255, 0, 0, 255), 0}, {g->make_color(0, 0, 255, 255), 1}};
    for (int i = 0; i < gradients; ++i) {
      const scene_rect& r = rects[size_t(i)];
      g->set_fill_linear_gradient(gx, float(r.x), float(r.y), float(r.x + r.w), float(r.y), stops, 2);
      g->draw_rectangle(gx, float(r.x), float(r.y), float(r.x + r.w), float(r.y + r.h));
    }
    for (int i = 0; i < images; ++i) {
      const scene_rect& r = rects[size_t(gradients + i)];
      g->draw_image(gx, picture, float(r.x), float(r.y), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
  }
  void draw_texts(trovex_handle gx) {
    for (int i = 0; i < texts; ++i) {
      const scene_rect& r = rects[size_t(gradients + images + i)];
      g->draw_text(gx, layouts[size_t(i)], float(r.x), float(r.y), 7);
    }
  }

  bool render(int what = figures | words) {
    parts = what;
    return g->image_clear(frame, g->make_color(255, 255, 255, 255)) == 0 && g->image_paint(frame, paint, this) == 0;
  }
  int parts = 0;
  const uint32_t* pixels() const {
    auto* b = dynamic_cast<gool::bitmap*>(trovex::handle_registry::instance().lookup(frame));
    return b ? b->pixels().start : nullptr;
  }
};

// cairo's side: the same objects made once, on an image surface of its own.
struct cairo_scene {
  std::vector<scene_rect> rects = scene_rects(boxes, 8, 120, width, height);
  std::vector<uint32_t> picture_bits = picture_pixels();
  cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_t* picture = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture_bits.data()),
                                                                 CAIRO_FORMAT_ARGB32, picture_side, picture_side,
                                                                 picture_side * 4);
  std::vector<cairo_pattern_t*> patterns;
  std::vector<std::vector<cairo_glyph_t>> glyphs;
  FT_Library ft = nullptr;
  FT_Face face = nullptr;
  cairo_font_face_t* font_face = nullptr;
  cairo_scaled_font_t* font = nullptr;

  explicit cairo_scene(float ascent) {
    for (int i = 0; i < gradients; ++i) {
      const scene_rect& r = rects[size_t(i)];
      cairo_pattern_t* p = cairo_pattern_create_linear(r.x, r.y, r.x + r.w, r.y);
      cairo_pattern_add_color_stop_rgb(p, 0, 1, 0, 0);
      cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 1);
      patterns.push_back(p);
    }
    FT_Init_FreeType(&ft);
    FT_New_Face(ft, font_file, 0, &face);
    font_face = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, 14, 14);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    font = cairo_scaled_font_create(font_face, &size, &identity, options);
    cairo_font_options_destroy(options);
    for (int i = 0; i < texts; ++i) {
      const scene_rect& r = rects[size_t(gradients + images + i)];
      std::u16string wide = text_of(i);
      std::string utf8(wide.begin(), wide.end());
      cairo_glyph_t* list = nullptr;
      int count = 0;
      cairo_scaled_font_text_to_glyphs(font, r.x, r.y + ascent, utf8.data(), int(utf8.size()), &list, &count, nullptr,
                                       nullptr, nullptr);
      glyphs.emplace_back(list, list + count);
      cairo_glyph_free(list);
    }
  }
  ~cairo_scene() {
    for (cairo_pattern_t* p : patterns) cairo_pattern_destroy(p);
    cairo_scaled_font_destroy(font);
    cairo_font_face_destroy(font_face);
    FT_Done_Face(face);
    FT_Done_FreeType(ft);
    cairo_surface_destroy(picture);
    cairo_surface_destroy(frame);
  }

  void render(int what = figures | words) {
    cairo_t* cr = cairo_create(frame);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (what & figures) draw_figures(cr);
    if (what & words) draw_texts(cr);
    cairo_destroy(cr);
    cairo_surface_flush(frame);
  }
  void draw_figures(cairo_t* cr) {
    cairo_set_line_width(cr, 1);
    for (const scene_rect& r : rects) {
      cairo_new_path(cr);
      cairo_arc(cr, r.x + r.w - corner, r.y + corner, corner, -1.5707963, 0);
      cairo_arc(cr, r.x + r.w - corner, r.y + r.h - corner, corner, 0, 1.5707963);
      cairo_arc(cr, r.x + corner, r.y + r.h - corner, corner, 1.5707963, 3.1415927);
      cairo_arc(cr, r.x + corner, r.y + corner, corner, 3.1415927, 4.712389);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 0xEE / 255.0, 0xEE / 255.0, 0xEE / 255.0);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0x33 / 255.0, 0x33 / 255.0, 0x33 / 255.0);
      cairo_stroke(cr);
    }
    for (int i = 0; i < gradients; ++i) {
      const scene_rect& r = rects[size_t(i)];
      cairo_set_source(cr, patterns[size_t(i)]);
      cairo_rectangle(cr, r.x, r.y, r.w, r.h);
      cairo_fill(cr);
    }
    for (int i = 0; i < images; ++i) {
      const scene_rect& r = rects[size_t(gradients + i)];
      cairo_set_source_surface(cr, picture, r.x, r.y);
      cairo_paint(cr);
    }
  }
  void draw_texts(cairo_t* cr) {
    cairo_set_scaled_font(cr, font);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const std::vector<cairo_glyph_t>& run : glyphs) cairo_show_glyphs(cr, run.data(), int(run.size()));
  }
  const uint32_t* pixels() const { return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(frame)); }
};

table_scene& ours() {
  static table_scene s;
  return s;
}

cairo_scene& peer() {
  static cairo_scene s(ours().ascent);
  return s;
}

// The share of 4 x 4 blocks whose mean colour differs by more than 8 of 255 in a channel
// between the two frames: a missing or misplaced figure or picture moves whole blocks.
double differing_blocks() {
  constexpr int block = 4;
  const uint32_t* a = ours().pixels();
  const uint32_t* b = peer().pixels();
  size_t differ = 0, count = 0;
  for (int by = 0; by + block <= height; by += block)
    for (int bx = 0; bx + block <= width; bx += block, ++count)
      for (int shift = 0; shift < 24; shift += 8) {
        int sum = 0;
        for (int y = by; y < by + block; ++y)
          for (int x = bx; x < bx + block; ++x) {
            size_t i = size_t(y) * width + size_t(x);
            sum += int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF);
          }
        if (std::abs(sum) > 8 * block * block) {
          ++differ;
          break;
        }
      }
  return double(differ) / double(count);
}

// The ink of the frame within the box: how far its pixels are from white, summed.
long long ink_in(const uint32_t* px, const scene_rect& box) {
  long long sum = 0;
  for (int y = box.y; y < std::min(box.y + box.h, height); ++y)
    for (int x = box.x; x < std::min(box.x + box.w, width); ++x) {
      uint32_t p = px[size_t(y) * width + size_t(x)];
      sum += 3 * 255 - int(p >> 16 & 0xFF) - int(p >> 8 & 0xFF) - int(p & 0xFF);
    }
  return sum;
}

// The largest difference of the ink a text leaves in its box between the two frames, as a share
// of cairo's.
double largest_ink_difference() {
  double largest = 0;
  for (const scene_rect& box : ours().text_boxes) {
    double a = double(ink_in(ours().pixels(), box)), b = double(ink_in(peer().pixels(), box));
    largest = std::max(largest, b > 0 ? std::abs(a - b) / b : 1.0);
  }
  return largest;
}

// Draws each part of the scene on both sides and compares: true when they agree.
bool outputs_agree() {
  if (!ours().ready || !ours().render(figures)) return false;
  peer().render(figures);
  double blocks = differing_blocks();
  ours().render(words);
  peer().render(words);
  double ink = largest_ink_difference();
  std::printf("figures: %.3f%% of 4 x 4 blocks differ; texts: at most %.1f%% more or less ink in a box\n", blocks * 100,
              ink * 100);
  return blocks < 0.005 && ink < 0.15;
}

void BM_scene_graphics_table(benchmark::State& state) {
  table_scene& s = ours();
  if (!s.ready) {
    state.SkipWithError("the scene's objects could not be made");
    return;
  }
  for (auto _ : state)
    if (!s.render()) {
      state.SkipWithError("image_paint failed");
      return;
    }
}

void BM_scene_cairo(benchmark::State& state) {
  cairo_scene& s = peer();
  for (auto _ : state) s.render();
}

}  // namespace

BENCHMARK(BM_scene_graphics_table)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_scene_cairo)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  html::init_name_registries(true);
  int code = run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("scene through the graphics table, to cairo (aim 1.5x)", "BM_scene_graphics_table", "BM_scene_cairo");
  });
  if (!outputs_agree()) {
    std::fprintf(stderr, "the two sides did not draw the same scene\n");
    return 1;
  }
  return code;
}
