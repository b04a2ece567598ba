// Shadow bitmaps. The outer shadow is the box's white mask blurred by blur + spread, emptied
// under the box and coloured with an intensity that makes a spread shadow saturate; the inset
// shadow is the ring between a wider rectangle and the padding box, blurred, shifted by the
// offset and coloured inside the padding box only. Large boxes share one bitmap of a minimal
// size that their painting stretches nine-part.
#include "html/paint/box_shadow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gool/application.h"
#include "gool/graphics.h"
#include "gool/path.h"
#include "gool/premultiply.h"
#include "html/css/shadow_def.h"
#include "tool/containers/hash.h"

namespace html {

namespace {

// Blur plus spread is the blur radius of the shadow bitmap, which is as wide as the box plus
// twice that: beyond this bound a shadow costs seconds and memory without looking different.
constexpr int shadow_max_extent = 256;
// Offsets are held to the bitmap side limit either way, so the size sums built on them start from
// bounded values.
constexpr int shadow_max_offset = gool::application::max_bitmap_side;


// Radii lie in x, y pairs, so corner 2 has its x radius in slot 4 and its y radius in slot 5.
int shadow_rx(const box_shadow_params& k, int corner) { return k.radii[corner * 2]; }
int shadow_ry(const box_shadow_params& k, int corner) { return k.radii[corner * 2 + 1]; }
enum shadow_corner { top_left = 0, top_right = 1, bottom_right = 2, bottom_left = 3 };

// The factor that coverage is multiplied by after blurring. Blur 4 with spread 4 gives 8 / 4 = 2,
// and blur 6 with spread -2 gives 6 / 8 = 0.75. The floor of 0.25 keeps a zero blur from dividing
// by zero: spread 3 then gives 12, nearly a hard edge.
float shadow_intensity(const box_shadow_params& k) {
  float blur = std::max(float(k.blur), 0.25f);
  if (k.spread >= 1) return float(k.blur + k.spread) / blur;
  if (k.spread < 0) return blur / float(k.blur - k.spread);
  return 1.0f;
}

// The radius sums along each axis: the wider of the two corners on each side plus the largest.
int shadow_radius_sum_x(const box_shadow_params& k) {
  // With a radius of 10 at all four corners the sum is 10 + 10 + 10 = 30: one for each side and
  // one to spare for the part that stretches.
  int largest = std::max({shadow_rx(k, 0), shadow_rx(k, 1), shadow_rx(k, 2), shadow_rx(k, 3)});
  return std::max(shadow_rx(k, top_right), shadow_rx(k, bottom_right)) +
         std::max(shadow_rx(k, top_left), shadow_rx(k, bottom_left)) + largest;
}
int shadow_radius_sum_y(const box_shadow_params& k) {
  int largest = std::max({shadow_ry(k, 0), shadow_ry(k, 1), shadow_ry(k, 2), shadow_ry(k, 3)});
  return std::max(shadow_ry(k, bottom_right), shadow_ry(k, bottom_left)) +
         std::max(shadow_ry(k, top_right), shadow_ry(k, top_left)) + largest;
}

// Takes 64-bit sizes so that oversized sums are refused before they are narrowed to int. A side
// below 1 is refused as well.
bool shadow_fits(int64_t w, int64_t h) {
  return w >= 1 && h >= 1 && w <= gool::application::max_bitmap_side && h <= gool::application::max_bitmap_side;
}

// The key colour with its alpha scaled by a (0..255), premultiplied.
gool::argb shadow_colored(gool::argb color, int a) {
  // Alpha 255 scaled by 128 gives 255 * 128 >> 8 = 127. Full coverage skips the scaling because
  // the shift would turn 255 into 254.
  if (a < 255) color = (color & 0x00FFFFFF) | (((color >> 24) * uint32_t(a)) >> 8) << 24;
  return gool::premultiply(color);
}

// The radii are read only for a rounded box; a square one is drawn as four plain lines.
void shadow_add_box(gool::path& p, gool::rectf r, const int32_t* radii, bool rounded) {
  if (!rounded) {
    p.move_to({r.left, r.top});
    p.line_to({r.right, r.top});
    p.line_to({r.right, r.bottom});
    p.line_to({r.left, r.bottom});
    p.close_figure();
    return;
  }
  gool::sizef corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = {float(radii[i * 2]), float(radii[i * 2 + 1])};
  p.add_rounded_rect({r.left, r.top}, {r.right - r.left, r.bottom - r.top}, corners);
}

// Fills the box white on the bitmap's surface at that offset; false when no surface.
bool shadow_draw_mask(gool::application* app, gool::bitmap* b, gool::point offset, gool::rectf r,
                      const int32_t* radii, bool rounded) {
  tool::handle<gool::graphics> gx = app ? app->create_bits_graphics(b, 0) : nullptr;
  if (!gx) return false;
  // Lets callers give the rectangle in box coordinates, which may be negative, while the offset
  // moves it onto the bitmap.
  gx->set_offset(offset);
  tool::handle<gool::path> p = gx->create_path();
  if (!p) return false;
  shadow_add_box(*p, r, radii, rounded);
  // Opaque white makes the alpha of each pixel the box's coverage there, partial along smoothed
  // edges. The bitmap makers read it back as a mask.
  gx->fill_path_color(p.ptr(), 0xFFFFFFFF);
  return true;
}

}  // namespace

bool box_shadow_params::rounded() const {
  for (int32_t r : radii)
    if (r) return true;
  return false;
}

// Covers all the fields that equality compares. Keys that compare equal must hash equal, so
// nothing outside the key may enter here.
uint32_t hash_of(const box_shadow_params& k) {
  const uint32_t words[16] = {k.inset,          uint32_t(k.offset_x), uint32_t(k.offset_y), uint32_t(k.blur),
                              uint32_t(k.spread), k.color,            uint32_t(k.radii[0]),  uint32_t(k.radii[1]),
                              uint32_t(k.radii[2]), uint32_t(k.radii[3]), uint32_t(k.radii[4]), uint32_t(k.radii[5]),
                              uint32_t(k.radii[6]), uint32_t(k.radii[7]), uint32_t(k.width), uint32_t(k.height)};
  uint32_t h = 13;
  for (uint32_t w : words) h = tool::hash_combine(h, tool::hash_uint32(w));
  return h;
}

// Clamps the request first and derives the size from the clamped values, so that requests which
// end up alike share one key.
box_shadow_params box_shadow_key(const box_shadow_request& r, bool& stretchable) {
  box_shadow_params k;
  k.inset = r.inset ? 1 : 0;
  k.offset_x = std::clamp(r.offset_x, -shadow_max_offset, shadow_max_offset);
  k.offset_y = std::clamp(r.offset_y, -shadow_max_offset, shadow_max_offset);
  k.blur = std::clamp(r.blur, 0, shadow_max_extent);
  // Blur is clamped first and spread gets what is left: blur 200 with spread 100 becomes 200 and
  // 56, so their sum stays within the extent. A negative spread can make the sum negative.
  k.spread = std::clamp(r.spread, -shadow_max_extent, shadow_max_extent - k.blur);
  k.color = r.color;
  for (int i = 0; i < 8; ++i) k.radii[i] = std::clamp(r.radii[i], 0, gool::application::max_bitmap_side);
  int64_t e = k.blur + k.spread;
  int64_t mx = std::max(std::abs(k.offset_x), 1), my = std::max(std::abs(k.offset_y), 1);
  int64_t w_min, h_min;
  if (k.inset) {
    w_min = std::llabs(shadow_radius_sum_x(k) + 4 * e + 4 * mx + r.borders[0] + r.borders[2]) + 8;
    h_min = std::llabs(shadow_radius_sum_y(k) + 4 * e + 4 * my + r.borders[1] + r.borders[3]) + 8;
  } else {
    // Square corners, blur 4, no spread and an offset of 2 give 16 + 4 + 4 = 24. The absolute
    // value keeps a negative sum from turning into a negative minimum before e is added.
    w_min = std::llabs(shadow_radius_sum_x(k) + 4 * e + 2 * mx) + e;
    h_min = std::llabs(shadow_radius_sum_y(k) + 4 * e + 2 * my) + e;
  }
  // Both axes must reach the minimum, since one flag governs both. With a minimum of 24, boxes of
  // 500 by 300 and 800 by 600 then get the same 24 by 24 key, while a smaller box keeps its own
  // size.
  stretchable = r.box.width >= w_min && r.box.height >= h_min;
  k.width = stretchable ? int32_t(w_min) : r.box.width;
  k.height = stretchable ? int32_t(h_min) : r.box.height;
  return k;
}

// Draws the box's mask at the shadow offset, blurs it, removes what lies under the box itself and
// turns the remaining coverage into colour. Coordinates are relative to the box's top-left corner
// until the bitmap offset is applied.
tool::handle<gool::shadow_bitmap> make_outer_shadow_bitmap(gool::application* app, const box_shadow_params& k,
                                                           bool stretchable) {
  int e = k.blur + k.spread;
  // The bounds join the box and its shifted copy, then grow by e. A width of 100 with offset 5 and
  // e = 4 runs from -4 to 109; with offset -5 it runs from -9 to 104.
  int64_t left = std::min(0, k.offset_x) - int64_t(e), top = std::min(0, k.offset_y) - int64_t(e);
  int64_t right = std::max<int64_t>(int64_t(k.width) + k.offset_x, k.width) + e;
  int64_t bottom = std::max<int64_t>(int64_t(k.height) + k.offset_y, k.height) + e;
  if (k.width < 1 || k.height < 1 || !shadow_fits(right - left, bottom - top)) return nullptr;
  tool::handle<gool::shadow_bitmap> b(new gool::shadow_bitmap({int(right - left), int(bottom - top)}));
  gool::rectf mask{float(k.offset_x), float(k.offset_y), float(k.offset_x + k.width), float(k.offset_y + k.height)};
  if (!shadow_draw_mask(app, b.ptr(), {int(-left), int(-top)}, mask, k.radii, k.rounded())) return nullptr;
  if (stretchable) {
    int mx = std::max(std::abs(k.offset_x), 1), my = std::max(std::abs(k.offset_y), 1);
    // The fixed parts must hold the corners, the blur and the offset, because only the middle may
    // stretch. Square corners, e = 4 and offset 2 give 0 + 8 + 2 = 10 on each side of a 34 pixel
    // bitmap, leaving 14 to stretch.
    b->parts.left = b->parts.right =
        std::max(std::max(shadow_rx(k, bottom_left), shadow_rx(k, top_left)),
                 std::max(shadow_rx(k, bottom_right), shadow_rx(k, top_right))) + 2 * e + mx;
    b->parts.top = b->parts.bottom =
        std::max(std::max(shadow_ry(k, top_right), shadow_ry(k, top_left)),
                 std::max(shadow_ry(k, bottom_right), shadow_ry(k, bottom_left))) + 2 * e + my;
    b->parts.horizontal_mode = b->parts.vertical_mode = 1;
  }
  // Copied before the blur overwrites the pixels, because the knock-out below needs the sharp
  // mask.
  std::vector<gool::argb> unblurred(b->pixels().begin(), b->pixels().end());
  b->blur(e, e);
  tool::tslice<gool::argb> px = b->pixels_for_write();
  int w = b->width(), h = b->height();
  float k_intensity = shadow_intensity(k);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      gool::argb& p = px[size_t(y) * size_t(w) + size_t(x)];
      // Nothing under the element: the mask at the partner pixel knocks the shadow out.
      int px_x = x + k.offset_x, px_y = y + k.offset_y;
      // The mask was drawn shifted by the offset, so the box's coverage at x is found at x +
      // offset. A partner outside the bitmap means no box there, and the shadow stays.
      if (px_x >= 0 && px_x < w && px_y >= 0 && px_y < h) {
        uint32_t m = unblurred[size_t(px_y) * size_t(w) + size_t(px_x)] >> 24;
        if (m == 255) p = 0;
        else if (m > 0) {
          // On a smoothed edge the shadow keeps the share the box leaves open: mask 64 and shadow
          // 200 give 191 * 200 >> 8 = 149. The multiplication then copies that value into all four
          // bytes, so the red byte read next carries it.
          uint32_t scaled = ((255 - m) * (p >> 24)) >> 8;
          p = scaled * 0x01010101u;
        }
      }
      // Red serves as the coverage. At intensity 2 a value of 100 becomes 200, while 150 would be
      // 300 and stops at 255.
      int a = int(std::min(255.0f, float((p >> 16) & 0xFF) * k_intensity));
      p = a ? shadow_colored(k.color, a) : 0;
    }
  }
  b->drop_caches();
  // Left and top are the bitmap's edges in box coordinates; right and bottom are the box side less
  // the bitmap's edge. Each is negative where the bitmap reaches past the box: a width of 100
  // ending at 109 gives -9.
  b->outset_left = int(left);
  b->outset_top = int(top);
  b->outset_right = int(k.width - right);
  b->outset_bottom = int(k.height - bottom);
  return b;
}

// Blurs the area around the padding box and lets it bleed inwards. The box sits at (mx, my) in a
// bitmap with a margin of that size on each side, at least 1 pixel even without an offset.
tool::handle<gool::shadow_bitmap> make_inset_shadow_bitmap(gool::application* app, const int borders[4],
                                                           const box_shadow_params& k, bool stretchable) {
  int e = k.blur + k.spread;
  int mx = std::max(std::abs(k.offset_x), 1), my = std::max(std::abs(k.offset_y), 1);
  int64_t bw = int64_t(k.width) + 2 * mx, bh = int64_t(k.height) + 2 * my;
  if (k.width < 1 || k.height < 1 || !shadow_fits(bw, bh)) return nullptr;
  tool::handle<gool::shadow_bitmap> b(new gool::shadow_bitmap({int(bw), int(bh)}));
  bool rounded = k.rounded();
  // The padding box: inner radii are the outer ones less the adjacent borders.
  int bl = std::max(borders[0], 0), bt = std::max(borders[1], 0), br = std::max(borders[2], 0),
      bb = std::max(borders[3], 0);
  corner_radius inner[4];
  // Each corner loses the two borders that meet there: top-right gives up the right border in x
  // and the top border in y.
  const int x_border[4] = {bl, br, br, bl}, y_border[4] = {bt, bt, bb, bb};
  for (int i = 0; i < 4; ++i)
    inner[i] = {std::max(0, shadow_rx(k, i) - x_border[i]), std::max(0, shadow_ry(k, i) - y_border[i])};
  gool::rectf padding{float(bl), float(bt), float(k.width - br), float(k.height - bb)};
  if (rounded)
    fit_corner_radii({int(padding.right - padding.left), int(padding.bottom - padding.top)}, inner[0], inner[1],
                     inner[2], inner[3]);
  int32_t inner_radii[8];
  for (int i = 0; i < 4; ++i) {
    inner_radii[i * 2] = inner[i].x;
    inner_radii[i * 2 + 1] = inner[i].y;
  }
  // Borders that leave no padding box skip the drawing, which is not a failure. Only a mask that
  // should have been drawn and could not be returns null.
  if (padding.right > padding.left && padding.bottom > padding.top &&
      !shadow_draw_mask(app, b.ptr(), {mx, my}, padding, inner_radii, rounded))
    return nullptr;
  if (stretchable) {
    int side_x = std::max(bl + std::max(inner[0].x, inner[3].x), br + std::max(inner[1].x, inner[2].x));
    int side_y = std::max(bt + std::max(inner[0].y, inner[1].y), bb + std::max(inner[2].y, inner[3].y));
    if (!rounded) side_x = std::max(bl, br), side_y = std::max(bt, bb);
    // Borders of 1, offset 2 and e = 4 give 1 + 4 + 8 = 13 on each side. The minimal key is 34
    // wide and its bitmap 38, so 12 pixels remain to stretch.
    b->parts.left = b->parts.right = side_x + 2 * mx + 2 * e;
    b->parts.top = b->parts.bottom = side_y + 2 * my + 2 * e;
    b->parts.horizontal_mode = b->parts.vertical_mode = 1;
  }
  // The mask is the ring outside the padding box: the drawn padding box inverted.
  tool::tslice<gool::argb> px = b->pixels_for_write();
  // Full coverage becomes 0, none becomes 255 and a smoothed edge of 64 becomes 191, written to
  // all four bytes so that any channel can be read as the mask.
  for (gool::argb& p : px) p = (255 - (p >> 24)) * 0x01010101u;
  std::vector<gool::argb> unblurred(px.begin(), px.end());
  b->blur(e, e);
  // A second copy is needed because the loop writes its results into the pixels while reading
  // blurred ones at shifted positions, which it may already have passed.
  std::vector<gool::argb> blurred(b->pixels().begin(), b->pixels().end());
  px = b->pixels_for_write();
  int w = b->width(), h = b->height();
  float k_intensity = shadow_intensity(k);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      size_t i = size_t(y) * size_t(w) + size_t(x);
      uint32_t mask = unblurred[i];
      // Pixels wholly outside the padding box get no shadow, so the border area stays clear.
      if (((mask >> 8) & 0xFF) == 255 && ((mask >> 16) & 0xFF) == 255) {
        px[i] = 0;
        continue;
      }
      int sx = x - k.offset_x, sy = y - k.offset_y;
      // Output at x takes the blurred ring from x - offset, which moves the shadow by the offset.
      // Reads beyond the bitmap count as full ring, since the red byte of the constant is 255.
      uint32_t shifted = sx >= 0 && sx < w && sy >= 0 && sy < h ? blurred[size_t(sy) * size_t(w) + size_t(sx)] : 0xFFFF00FFu;
      int red = int(std::min(255.0f, float((shifted >> 16) & 0xFF) * k_intensity));
      // The mask limits the shadow to the padding box's own coverage: mask 191 leaves 64, and 64 *
      // 200 / 255 gives 50.
      int a = int((255 - (mask >> 24)) * uint32_t(red) / 255);
      px[i] = a ? shadow_colored(k.color, a) : 0;
    }
  }
  b->drop_caches();
  b->outset_left = b->outset_right = -mx;
  b->outset_top = b->outset_bottom = -my;
  return b;
}

// Sets stretchable on a hit as well as on a miss. The caller must pass it on to the drawing, since
// a minimal-size bitmap has to be stretched to fit.
tool::handle<gool::shadow_bitmap> box_shadow_cache::get(gool::application* app, const box_shadow_request& r,
                                                         bool& stretchable) {
  box_shadow_params key = box_shadow_key(r, stretchable);
  return find_or_make(app, key, r.borders, stretchable);
}

// The key picks the kind of bitmap, so the caller must leave inset at 0 to get an outer shadow.
// The zero borders only fill the shared parameter.
tool::handle<gool::shadow_bitmap> box_shadow_cache::get_outer(gool::application* app, const box_shadow_params& key,
                                                               bool stretchable) {
  const int no_borders[4] = {};
  return find_or_make(app, key, no_borders, stretchable);
}

tool::handle<gool::shadow_bitmap> box_shadow_cache::find_or_make(gool::application* app, const box_shadow_params& key,
                                                                 const int borders[4], bool stretchable) {
  tool::handle<gool::shadow_bitmap> found;
  if (table_.find(key, found)) return found;
  found = key.inset ? make_inset_shadow_bitmap(app, borders, key, stretchable)
                    : make_outer_shadow_bitmap(app, key, stretchable);
  // Failures are not stored, so the same key is tried again on the next request.
  if (!found) return nullptr;
  // The table is emptied before the new entry goes in, so the bitmap just made is kept and the
  // size restarts at 1.
  if (table_.size() >= capacity) table_.clear();
  table_(key) = found;
  return found;
}

// A null surface or bitmap draws nothing. The flag must be the one the bitmap was made with,
// because the nine-part sizes are set only for stretchable bitmaps; others are drawn unscaled at
// the placed top-left corner.
void draw_shadow_bitmap(gool::graphics* gx, const gool::rect& box, gool::shadow_bitmap* b, bool stretchable) {
  if (!gx || !b) return;
  gool::rect place = b->placed_around(box);
  if (stretchable)
    gx->draw_image_nine_part(b, place, b->parts, {0, 0, b->width(), b->height()});
  else
    gx->draw_image_at_int(b, {place.left, place.top}, 255);
}

}  // namespace html
