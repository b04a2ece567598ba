// Stock glyph images: names, sizes, mirrors and the shapes drawn for each index.
#include "gool/stock_image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gool/graphics.h"
#include "gool/image_caches.h"
#include "gool/path.h"
#include "gool/resolution_provider.h"

namespace gool {

namespace {

// The filled forms; a hollow form is the name with "-hollow" (circle and frame excepted).
constexpr const char* stock_filled_names[20] = {
    "arrow-left",   "arrow-right",   "arrow-down", "arrow-up",   "arrow-ne",      "arrow-se",     "arrow-sw",
    "arrow-nw",     "arrow-n",       "arrow-s",    "arrow-w",    "arrow-e",       "checkmark",    "cross-x",
    "disk",         "block",         "chevron-right", "chevron-left", "chevron-up", "chevron-down"};

// The glyph's width and height in 1/96-inch units, less one.
size stock_glyph_size(int shape) {
  // get_size adds the missing one back, so {3, 6} stands for a glyph of 4 by 7 units. A width of 0
  // marks an unknown shape, which get_size reports as an empty size.
  switch (shape) {
    case 0: case 1: case 10: case 11: return {3, 6};
    case 2: case 3: case 8: case 9: return {6, 3};
    case 4: case 5: case 6: case 7: return {4, 4};
    case 12: case 13: case 14: case 15: return {6, 6};
    case 16: case 17: return {5, 6};
    case 18: case 19: return {6, 5};
    default: return {0, 0};
  }
}

const char* stock_mirror_name(int shape) {
  // The pairs must stay symmetric, so that mirroring twice leads back to the same shape: 4 and 7,
  // 5 and 6, 16 and 17. Up, down and the symmetric glyphs have no entry.
  switch (shape) {
    case 0: return "arrow-right";
    case 1: return "arrow-left";
    case 4: return "arrow-nw";
    case 5: return "arrow-sw";
    case 6: return "arrow-se";
    case 7: return "arrow-ne";
    case 10: return "arrow-e";
    case 11: return "arrow-w";
    case 16: return "chevron-left";
    case 17: return "chevron-right";
    default: return nullptr;
  }
}

// The polygon of a shape in the destination; empty for the disk and the block.
std::vector<pointf> stock_polygon(int shape, rectf d, float stroke) {
  float x0 = d.left, y0 = d.top, w = std::fabs(d.right - d.left);
  // The triangles are pulled in by half the stroke on each side, because a stroke is centred on
  // its outline and would otherwise spill out of the destination.
  float l = x0 + stroke / 2, r = d.right - stroke / 2, t = y0 + stroke / 2, b = d.bottom - stroke / 2;
  float cx = (l + r) / 2, cy = (t + b) / 2;
  // Grid steps for the cross and the chevrons, taken from the width alone and never below 1. A
  // width of 12 gives h = 2, so the cross spans 6 * h = 12; a width of 10 gives f = 2, so a
  // sideways chevron is 8 wide and 12 high.
  float h = std::max(1.0f, w / 6), f = std::max(1.0f, w / 5);
  switch (shape) {
    case 0: case 10: return {{l, cy}, {r, t}, {r, b}};
    case 1: case 11: return {{l, t}, {r, cy}, {l, b}};
    case 2: case 9: return {{l, t}, {r, t}, {cx, b}};
    case 3: case 8: return {{cx, t}, {r, b}, {l, b}};
    case 4: return {{l, t}, {r, t}, {r, b}};
    case 5: return {{r, t}, {r, b}, {l, b}};
    case 6: return {{l, t}, {r, b}, {l, b}};
    case 7: return {{l, t}, {r, t}, {l, b}};
    case 12: {
      // With a width of 7, u is 2 and the mark runs from x0 to x0 + 6. Its baseline ty lies one
      // above the top, so the right tip is at y0 - 1 and the lowest point at y0 + 5.
      float u = std::max(1.0f, (w - 1) / 3), ty = y0 - 1;
      return {{x0, ty + u}, {x0, ty + 2 * u}, {x0 + u, ty + 3 * u}, {x0 + 3 * u, ty + u},
              {x0 + 3 * u, ty}, {x0 + u, ty + 2 * u}, {x0, ty + u}};
    }
    case 13:
      // Twelve corners clockwise from the upper left arm; the four inner ones lie one step h from
      // the centre at (3h, 3h).
      return {{x0 + h, y0},         {x0 + 3 * h, y0 + 2 * h}, {x0 + 5 * h, y0},         {x0 + 6 * h, y0 + h},
              {x0 + 4 * h, y0 + 3 * h}, {x0 + 6 * h, y0 + 5 * h}, {x0 + 5 * h, y0 + 6 * h}, {x0 + 3 * h, y0 + 4 * h},
              {x0 + h, y0 + 6 * h}, {x0, y0 + 5 * h},         {x0 + 2 * h, y0 + 3 * h}, {x0, y0 + h}};
    case 16:
      return {{x0 + f, y0}, {x0 + 4 * f, y0 + 3 * f}, {x0 + f, y0 + 6 * f}, {x0, y0 + 5 * f}, {x0 + 2 * f, y0 + 3 * f},
              {x0, y0 + f}};
    case 17:
      return {{x0 + 3 * f, y0},         {x0, y0 + 3 * f},         {x0 + 3 * f, y0 + 6 * f},
              {x0 + 4 * f, y0 + 5 * f}, {x0 + 2 * f, y0 + 3 * f}, {x0 + 4 * f, y0 + f}};
    case 18:
      return {{x0, y0 + 3 * h}, {x0 + 3 * h, y0}, {x0 + 6 * h, y0 + 3 * h}, {x0 + 5 * h, y0 + 4 * h},
              {x0 + 3 * h, y0 + 2 * h}, {x0 + h, y0 + 4 * h}};
    case 19:
      return {{x0 + h, y0}, {x0 + 3 * h, y0 + 2 * h}, {x0 + 5 * h, y0}, {x0 + 6 * h, y0 + h}, {x0 + 3 * h, y0 + 4 * h},
              {x0, y0 + h}};
    default: return {};
  }
}

}  // namespace

stock_image::stock_image(int stock_index, tool::chars name) : index(stock_index) {
  url = tool::string("stock:") + name;
}

int stock_image::index_of(tool::chars name) {
  // The bounds match the table: "disk" and "block" are the short end, with 4 as the minimum, and
  // "chevron-right-hollow" is the longest at 20. A longer name added to the table needs a higher
  // limit.
  if (name.length < 4 || name.length > 20) return -1;
  // These two are the hollow forms of the disk (14) and the block (15), so they take the same
  // index plus 100.
  if (name == tool::chars("circle")) return 114;
  if (name == tool::chars("frame")) return 115;
  constexpr tool::chars hollow = "-hollow";
  // The strict comparison keeps a bare "-hollow" from being split into an empty base name.
  bool is_hollow = name.length > hollow.length &&
                   tool::chars(name.start + name.length - hollow.length, hollow.length) == hollow;
  tool::chars base = is_hollow ? tool::chars(name.start, name.length - hollow.length) : name;
  // The position in the table is the shape number used by the size, mirror and polygon switches,
  // so the entries can't be reordered on their own. "arrow-up-hollow" finds 3 and returns 103.
  for (int i = 0; i < 20; ++i) {
    if (base != tool::chars(stock_filled_names[i])) continue;
    if (is_hollow && (i == 14 || i == 15)) return -1;  // their hollow forms are "circle" and "frame"
    return is_hollow ? i + 100 : i;
  }
  return -1;
}

tool::handle<stock_image> stock_image::by_name(tool::chars name) {
  int i = index_of(name);
  // Unknown names stop here, so the shared lookup only receives indices that index_of produced.
  return i < 0 ? nullptr : stock_image_at(i, name);
}

size stock_image::get_size() const {
  size glyph = stock_glyph_size(index % 100);
  if (glyph.width == 0) return {0, 0};
  point dpi = default_resolution_provider().get_resolution();
  // The scaled size is truncated: a 4 by 7 glyph at 120 pixels per inch is 5 by 8.75 and becomes 5
  // by 8.
  return {int(float(glyph.width + 1) * float(dpi.x) / 96.0f), int(float(glyph.height + 1) * float(dpi.y) / 96.0f)};
}

tool::handle<image> stock_image::get_mirrored() {
  const char* other = stock_mirror_name(index % 100);
  if (!other) return this;
  return by_name(other);
}

void stock_image::draw_in_rect(graphics* gx, rect dst, rect src, uint8_t opacity) {
  draw(gx, {float(dst.left), float(dst.top), float(dst.right), float(dst.bottom)}, src, opacity);
}

void stock_image::draw(graphics* gx, rectf dst, rect, uint8_t opacity) {
  // The colours come from the style of the element being painted, so without one nothing is drawn.
  // The source rectangle is ignored, and the whole glyph is fitted to the destination.
  if (!gx || !gx->current_style) return;
  bool filled = index < 100;
  int shape = index % 100;
  gx->save_state();
  // This must come before the geometry, since the stroke width it returns sets the insets below.
  // It also changes the paint, which is why it sits between save_state and restore_state.
  float stroke = gx->set_paint_from_style({std::fabs(dst.right - dst.left), std::fabs(dst.bottom - dst.top)}, filled,
                                          opacity, 1.0f);
  float inset = stroke / 2;
  if (shape == 14) {
    // The radii lose half the stroke, so the outer edge of the line meets the destination: 12 wide
    // with a stroke of 2 gives a radius of 5, plus 1 of stroke.
    gx->ellipse({(dst.left + dst.right) / 2, (dst.top + dst.bottom) / 2},
                {(dst.right - dst.left - stroke) / 2, (dst.bottom - dst.top - stroke) / 2}, true, true);
  } else if (shape == 15) {
    gx->rectangle({dst.left + inset, dst.top + inset}, {dst.right - dst.left - stroke, dst.bottom - dst.top - stroke},
                  true, true);
  } else if (std::vector<pointf> points = stock_polygon(shape, dst, stroke); !points.empty()) {
    tool::handle<path> p = gx->create_path();
    // A failed path creation only skips the drawing; control still has to reach restore_state to
    // balance the save above.
    if (p) {
      p->move_to(points[0]);
      for (size_t i = 1; i < points.size(); ++i) p->line_to(points[i]);
      p->close_figure();
      gx->draw_path(p.ptr(), filled, true);
    }
  }
  gx->restore_state();
}

}  // namespace gool
