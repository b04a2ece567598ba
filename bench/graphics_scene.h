// The scene that the script drawing benchmark draws on each side: 10,000 shapes (a quarter
// each: rectangles filled with a linear gradient of their own, filled circles, rectangles
// stroked with a dash pattern, triangles filled and outlined), 1,000 lines of text and 100
// pictures, on a 1024 x 768 frame painted white first. The script text is the same for every
// side that runs script; the cairo side draws the same records through cairo's C API.
#pragma once

#include <cairo-ft.h>
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "scene_rects.h"

namespace graphics_scene {

constexpr int width = 1024, height = 768;
constexpr int shape_count = 10000, text_count = 1000, picture_count = 100, picture_side = 64;
constexpr int font_px = 14;
const char font_file[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The parts of the scene a run draws (bits of drawScene's third argument).
constexpr int shapes = 1, texts = 2, pictures = 4, whole = shapes | texts | pictures;

struct rgb {
  const char* css;
  double r, g, b;
};
inline const rgb palette[8] = {
    {"#e6194b", 0xe6 / 255.0, 0x19 / 255.0, 0x4b / 255.0}, {"#3cb44b", 0x3c / 255.0, 0xb4 / 255.0, 0x4b / 255.0},
    {"#ffe119", 0xff / 255.0, 0xe1 / 255.0, 0x19 / 255.0}, {"#4363d8", 0x43 / 255.0, 0x63 / 255.0, 0xd8 / 255.0},
    {"#f58231", 0xf5 / 255.0, 0x82 / 255.0, 0x31 / 255.0}, {"#911eb4", 0x91 / 255.0, 0x1e / 255.0, 0xb4 / 255.0},
    {"#46f0f0", 0x46 / 255.0, 0xf0 / 255.0, 0xf0 / 255.0}, {"#f032e6", 0xf0 / 255.0, 0x32 / 255.0, 0xe6 / 255.0},
};
constexpr double outline = 0x33 / 255.0;

struct records {
  std::vector<scene_rect> boxes = scene_rects(shape_count, 6, 40, width, height);
  // Text baselines at (x, y + font size); pictures at (x, y).
  std::vector<scene_rect> words = scene_rects(text_count, font_px + 4, 60, width, height);
  std::vector<scene_rect> spots = scene_rects(picture_count, picture_side, 1, width, height);
};

inline const records& scene() {
  static const records r;
  return r;
}

// The picture: opaque stripes eight rows high, as premultiplied 0xAARRGGBB words.
inline std::vector<uint32_t> picture_words() {
  std::vector<uint32_t> px(size_t(picture_side) * picture_side);
  for (size_t i = 0; i < px.size(); ++i) px[i] = (i / picture_side / 8) % 2 ? 0xFF336699u : 0xFFCC8800u;
  return px;
}

inline std::string rects_literal(const std::vector<scene_rect>& rects) {
  std::string s = "[";
  for (const scene_rect& r : rects)
    s += "[" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," + std::to_string(r.h) + "],";
  return s + "]";
}

// Global code defining drawScene(g, picture, parts) over the records; g is a 2D drawing
// context (ours or the browser's), picture an image the context draws.
inline std::string script() {
  const records& r = scene();
  std::string colours = "[";
  for (const rgb& c : palette) colours += "'" + std::string(c.css) + "',";
  colours += "]";
  return "const scenePalette = " + colours + ";\n"
         "const sceneBoxes = " + rects_literal(r.boxes) + ";\n"
         "const sceneWords = " + rects_literal(r.words) + ";\n"
         "const sceneSpots = " + rects_literal(r.spots) + ";\n"
         R"(function drawScene(g, picture, parts) {
  g.fillStyle = 'white';
  g.fillRect(0, 0, )" + std::to_string(width) + ", " + std::to_string(height) + R"();
  if (parts & 1) {
    for (let i = 0; i < sceneBoxes.length; ++i) {
      const [x, y, w, h] = sceneBoxes[i], colour = scenePalette[i & 7];
      switch (i & 3) {
        case 0: {
          const b = g.createLinearGradient(x, y, x + w, y);
          b.addColorStop(0, colour);
          b.addColorStop(1, scenePalette[(i + 3) & 7]);
          g.fillStyle = b;
          g.fillRect(x, y, w, h);
          break;
        }
        case 1:
          g.fillStyle = colour;
          g.beginPath();
          g.arc(x + w / 2, y + h / 2, Math.min(w, h) / 2, 0, 2 * Math.PI);
          g.fill();
          break;
        case 2:
          g.setLineDash([6, 4]);
          g.lineWidth = 2;
          g.strokeStyle = colour;
          g.strokeRect(x, y, w, h);
          g.setLineDash([]);
          break;
        default:
          g.fillStyle = colour;
          g.beginPath();
          g.moveTo(x, y + h);
          g.lineTo(x + w / 2, y);
          g.lineTo(x + w, y + h);
          g.closePath();
          g.fill();
          g.lineWidth = 1;
          g.strokeStyle = '#333';
          g.stroke();
      }
    }
  }
  if (parts & 2) {
    g.font = ")" + std::to_string(font_px) + R"(px 'DejaVu Sans'";
    g.fillStyle = 'black';
    for (let i = 0; i < sceneWords.length; ++i) g.fillText('Item ' + i, sceneWords[i][0], sceneWords[i][1] + )" +
         std::to_string(font_px) + R"();
  }
  if (parts & 4)
    for (const [x, y] of sceneSpots) g.drawImage(picture, x, y);
}
// The picture's straight RGBA bytes.
function scenePictureBytes() {
  const side = )" + std::to_string(picture_side) + R"(, bytes = new Uint8ClampedArray(side * side * 4);
  for (let i = 0; i < side * side; ++i)
    bytes.set(Math.floor(i / side / 8) % 2 ? [0x33, 0x66, 0x99, 255] : [0xcc, 0x88, 0x00, 255], i * 4);
  return bytes;
}
)";
}

// cairo's side: the same records drawn through its C API on an image surface of the frame's
// size, the font and the picture made once.
class cairo_side {
public:
  cairo_side() {
    FT_Init_FreeType(&ft_);
    FT_New_Face(ft_, font_file, 0, &face_);
    font_face_ = cairo_ft_font_face_create_for_ft_face(face_, 0);
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, font_px, font_px);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    font_ = cairo_scaled_font_create(font_face_, &size, &identity, options);
    cairo_font_options_destroy(options);
  }
  ~cairo_side() {
    cairo_scaled_font_destroy(font_);
    cairo_font_face_destroy(font_face_);
    FT_Done_Face(face_);
    FT_Done_FreeType(ft_);
    cairo_surface_destroy(picture_);
    cairo_surface_destroy(frame_);
  }
  cairo_side(const cairo_side&) = delete;
  cairo_side& operator=(const cairo_side&) = delete;

  // Draws the parts and reads the pixels back into out (0xAARRGGBB words, rows without gaps).
  void draw(int parts, std::vector<uint32_t>& out) {
    cairo_t* cr = cairo_create(frame_);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (parts & shapes) draw_shapes(cr);
    if (parts & texts) draw_texts(cr);
    if (parts & pictures)
      for (const scene_rect& r : scene().spots) {
        cairo_set_source_surface(cr, picture_, r.x, r.y);
        cairo_paint(cr);
      }
    cairo_destroy(cr);
    cairo_surface_flush(frame_);
    const auto* data = cairo_image_surface_get_data(frame_);
    out.resize(size_t(width) * height);
    for (int y = 0; y < height; ++y)
      std::copy_n(reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride_)), width, out.data() + size_t(y) * width);
  }

private:
  static void source(cairo_t* cr, const rgb& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }
  void draw_shapes(cairo_t* cr) {
    const double dashes[2] = {6, 4};
    const std::vector<scene_rect>& boxes = scene().boxes;
    for (size_t i = 0; i < boxes.size(); ++i) {
      const scene_rect& r = boxes[i];
      const rgb& colour = palette[i & 7];
      switch (i & 3) {
        case 0: {
          cairo_pattern_t* p = cairo_pattern_create_linear(r.x, r.y, r.x + r.w, r.y);
          const rgb& end = palette[(i + 3) & 7];
          cairo_pattern_add_color_stop_rgb(p, 0, colour.r, colour.g, colour.b);
          cairo_pattern_add_color_stop_rgb(p, 1, end.r, end.g, end.b);
          cairo_set_source(cr, p);
          cairo_rectangle(cr, r.x, r.y, r.w, r.h);
          cairo_fill(cr);
          cairo_pattern_destroy(p);
          break;
        }
        case 1:
          source(cr, colour);
          cairo_new_path(cr);
          cairo_arc(cr, r.x + r.w / 2.0, r.y + r.h / 2.0, std::min(r.w, r.h) / 2.0, 0, 2 * 3.14159265358979);
          cairo_fill(cr);
          break;
        case 2:
          cairo_set_dash(cr, dashes, 2, 0);
          cairo_set_line_width(cr, 2);
          source(cr, colour);
          cairo_rectangle(cr, r.x, r.y, r.w, r.h);
          cairo_stroke(cr);
          cairo_set_dash(cr, nullptr, 0, 0);
          break;
        default:
          source(cr, colour);
          cairo_move_to(cr, r.x, r.y + r.h);
          cairo_line_to(cr, r.x + r.w / 2.0, r.y);
          cairo_line_to(cr, r.x + r.w, r.y + r.h);
          cairo_close_path(cr);
          cairo_fill_preserve(cr);
          cairo_set_line_width(cr, 1);
          cairo_set_source_rgb(cr, outline, outline, outline);
          cairo_stroke(cr);
      }
    }
  }
  // Each text turned into glyphs where it is drawn, as a script's fillText lays its text out.
  void draw_texts(cairo_t* cr) {
    cairo_set_scaled_font(cr, font_);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const std::vector<scene_rect>& words = scene().words;
    for (size_t i = 0; i < words.size(); ++i) {
      char line[24];
      int n = std::snprintf(line, sizeof line, "Item %zu", i);
      cairo_glyph_t* glyphs = nullptr;
      int count = 0;
      cairo_scaled_font_text_to_glyphs(font_, words[i].x, words[i].y + font_px, line, n, &glyphs, &count, nullptr, nullptr,
                                       nullptr);
      cairo_show_glyphs(cr, glyphs, count);
      cairo_glyph_free(glyphs);
    }
  }

  std::vector<uint32_t> picture_bits_ = picture_words();
  cairo_surface_t* frame_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  int stride_ = cairo_image_surface_get_stride(frame_);
  cairo_surface_t* picture_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture_bits_.data()),
                                                                  CAIRO_FORMAT_ARGB32, picture_side, picture_side,
                                                                  picture_side * 4);
  FT_Library ft_ = nullptr;
  FT_Face face_ = nullptr;
  cairo_font_face_t* font_face_ = nullptr;
  cairo_scaled_font_t* font_ = nullptr;
};

}  // namespace graphics_scene
