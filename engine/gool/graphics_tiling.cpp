// Image drawing that the surface composes from its primitives: tiling a part of an image
// (one fill for a small single-colour part) and nine-part drawing.
#include <algorithm>

#include "gool/graphics.h"
#include "gool/image.h"
#include "gool/premultiply.h"

namespace gool {

namespace {

// Tiles narrower or lower than this of a single-colour part become one fill.
constexpr int small_tile = 9;

// Tiling starts at or before the destination's edge.
int normalized_offset(int offset, int tile) { return offset > 0 ? offset % tile - tile : offset; }

// One axis of a nine-part cut: the margins fitted to the extent, giving the three bands
// [start, start + near), [start + near, end - far), [end - far, end).
struct bands {
  int edge[4];
};

bands cut_axis(int start, int end, int near, int far) {
  int extent = end - start;
  if (extent < near + far) {
    if (near == 0) {
      far = extent;
    } else if (far != 0 && extent - near >= 0) {
      far = extent - near;
    } else {
      near = extent;
      far = 0;
    }
  }
  return {{start, start + near, end - far, end}};
}

struct nine_slices {
  rect slice[9];  // row by row: top-left, top, top-right, left, centre, right, bottom-left, ...
};

nine_slices cut(const rect& r, const nine_part& m) {
  bands x = cut_axis(r.left, r.right, m.left, m.right);
  bands y = cut_axis(r.top, r.bottom, m.top, m.bottom);
  nine_slices s;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) s.slice[row * 3 + col] = {x.edge[col], y.edge[row], x.edge[col + 1], y.edge[row + 1]};
  return s;
}

rectf to_float(const rect& r) { return {float(r.left), float(r.top), float(r.right), float(r.bottom)}; }

// Centring offset along an axis: a source at least as long as the destination is centred.
int centring(int destination, int source) { return source >= destination ? (destination - source) / 2 : 0; }

}  // namespace

void graphics::tile_image_part(image* img, const rect& destination, const rect& part, point offset, size tile) {
  if (part.width() <= 0 || part.height() <= 0) return;
  if (tile.width <= 0 || tile.height <= 0) tile = {part.width(), part.height()};
  image_drawer draw_part = make_image_drawer(img, part);
  push_clip_rect(destination);
  argb uniform = 0;
  if ((tile.width < small_tile || tile.height < small_tile) && img->get_uniform_color(part, uniform)) {
    fill_rect_color(destination, unpremultiply(uniform));
  } else if (draw_part) {
    int x0 = destination.left + normalized_offset(offset.x, tile.width);
    int y0 = destination.top + normalized_offset(offset.y, tile.height);
    for (int y = y0; y < destination.bottom; y += tile.height)
      for (int x = x0; x < destination.right; x += tile.width) draw_part({x, y, x + tile.width, y + tile.height});
  }
  pop_clip();
}

void graphics::draw_image_nine_part(image* img, const rect& destination, const nine_part& parts, const rect& source) {
  size whole = img->get_size();
  rect src = source.is_empty() ? rect{0, 0, whole.width, whole.height} : source;
  nine_slices from = cut(src, parts), to = cut(destination, parts);
  bool widen = is_transform_unaligned();
  // Centre, top, left, right, bottom, then the corners.
  static constexpr int order[9] = {4, 1, 3, 5, 7, 0, 2, 6, 8};
  for (int i : order) {
    rect s = from.slice[i], d = to.slice[i];
    if (s.is_empty() || d.is_empty()) continue;
    bool middle_column = i % 3 == 1, middle_row = i / 3 == 1;
    if (!middle_column && !middle_row) {
      draw_image_part(img, to_float(d), s, 255);
      continue;
    }
    // Edges grow along themselves and the centre on all sides, hiding seams of a fractional
    // transform.
    if (widen && middle_column) d.left -= 1, d.right += 1;
    if (widen && middle_row) d.top -= 1, d.bottom += 1;
    int mode = middle_column && middle_row ? parts.center_mode : middle_column ? parts.horizontal_mode : parts.vertical_mode;
    if (mode == nine_part::stretch) {
      draw_image_part(img, to_float(d), s, 255);
      continue;
    }
    point offset{0, 0};
    if (middle_column && !middle_row) offset.x = centring(d.width(), s.width());
    if (middle_row && !middle_column) offset.y = centring(d.height(), s.height());
    tile_image_part(img, d, s, offset, {s.width(), s.height()});
  }
}

}  // namespace gool
