// The surface benchmarks' scene as cairo draws it directly, the peer of each back end's run:
// bordered rounded rectangles, linear gradients, a 64 x 64 picture and glyph runs of a
// FreeType face, on a frame cleared to white, ending with the surface flushed.
#pragma once

#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "scene_rects.h"

struct cairo_scene {
  uint32_t* frame;
  int width, height;
  const uint32_t* picture;  // 64 x 64, premultiplied
  const std::vector<scene_rect>& boxes;
  int gradients, images, runs;
  cairo_font_face_t* face;
  const std::vector<cairo_glyph_t>& glyphs;  // one run, from x 0 on the baseline
};

// The run's glyphs moved so that it starts at (x, y).
inline void place_glyphs(std::vector<cairo_glyph_t>& placed, const std::vector<cairo_glyph_t>& run, int x, int y) {
  for (size_t k = 0; k < placed.size(); ++k) {
    placed[k].x = run[k].x + x;
    placed[k].y = y;
  }
}

inline void run_cairo_scene(benchmark::State& state, const cairo_scene& s) {
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(s.frame), CAIRO_FORMAT_ARGB32, s.width, s.height, s.width * 4);
  std::vector<cairo_pattern_t*> patterns;
  for (int i = 0; i < s.gradients; ++i) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 50 + i % 7, 40);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 1, 1);
    patterns.push_back(p);
  }
  cairo_surface_t* picture = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(s.picture)), CAIRO_FORMAT_ARGB32, 64, 64, 256);
  for (auto _ : state) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const scene_rect& r : s.boxes) {
      cairo_new_path(cr);
      cairo_arc(cr, r.x + r.w - 4, r.y + 4, 4, -1.5707963, 0);
      cairo_arc(cr, r.x + r.w - 4, r.y + r.h - 4, 4, 0, 1.5707963);
      cairo_arc(cr, r.x + 4, r.y + r.h - 4, 4, 1.5707963, 3.1415927);
      cairo_arc(cr, r.x + 4, r.y + 4, 4, 3.1415927, 4.712389);
      cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
      cairo_fill(cr);
      cairo_move_to(cr, r.x, r.y);
      cairo_line_to(cr, r.x + r.w, r.y);
      cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
    for (int i = 0; i < s.gradients; ++i) {
      const scene_rect& r = s.boxes[size_t(i)];
      cairo_set_source(cr, patterns[size_t(i)]);
      cairo_rectangle(cr, r.x, r.y, r.w, r.h);
      cairo_fill(cr);
    }
    for (int i = 0; i < s.images; ++i) {
      cairo_set_source_surface(cr, picture, s.boxes[size_t(i)].x, s.boxes[size_t(i)].y);
      cairo_paint(cr);
    }
    cairo_set_font_face(cr, s.face);
    cairo_set_font_size(cr, 14);
    cairo_set_source_rgb(cr, 0, 0, 0);
    std::vector<cairo_glyph_t> placed = s.glyphs;
    for (int i = 0; i < s.runs; ++i) {
      const scene_rect& r = s.boxes[size_t(i)];
      place_glyphs(placed, s.glyphs, r.x, r.y + 20);
      cairo_show_glyphs(cr, placed.data(), int(placed.size()));
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }
  for (cairo_pattern_t* p : patterns) cairo_pattern_destroy(p);
  cairo_surface_destroy(picture);
  cairo_surface_destroy(surface);
}
