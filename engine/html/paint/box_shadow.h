// Box shadows as bitmaps: the key of one shadow (offsets, blur, spread, colour, corner radii
// and the size it is made for), the view's cache of shadow bitmaps by key, the making of an
// outer or inset shadow bitmap (a white mask of the box, blurred, knocked out and coloured),
// and its drawing around a box, at its own size or stretched nine-part.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "gool/shadow_bitmap.h"
#include "tool/containers/hash_table.h"

namespace gool {
class application;
}

namespace html {

struct box_shadow_params {
  uint8_t inset = 0;
  int32_t offset_x = 0, offset_y = 0, blur = 0, spread = 0;
  gool::argb color = 0;
  // Corner radius pairs (x, y): top-left, top-right, bottom-right, bottom-left.
  int32_t radii[8] = {};
  int32_t width = 0, height = 0;

  bool operator==(const box_shadow_params&) const = default;
  bool rounded() const;
};
uint32_t hash_of(const box_shadow_params& key);

// One shadow of a box as painting asks for it, in device pixels.
struct box_shadow_request {
  bool inset = false;
  int offset_x = 0, offset_y = 0, blur = 0, spread = 0;
  gool::argb color = 0;
  int32_t radii[8] = {};  // already fitted to the box
  gool::size box;
  int borders[4] = {};  // left, top, right, bottom
};

// The key for a request, blur and spread clamped to what a bitmap can hold; `stretchable`
// tells whether the key is the minimal size drawn nine-part (large boxes share it).
box_shadow_params box_shadow_key(const box_shadow_request& r, bool& stretchable);

tool::handle<gool::shadow_bitmap> make_outer_shadow_bitmap(gool::application* app, const box_shadow_params& key,
                                                           bool stretchable);
tool::handle<gool::shadow_bitmap> make_inset_shadow_bitmap(gool::application* app, const int borders[4],
                                                           const box_shadow_params& key, bool stretchable);

// A view's shadow bitmaps, at most 32: a 33rd empties the cache first.
class box_shadow_cache {
public:
  // The bitmap of the request, made on a miss; null when none can be made.
  tool::handle<gool::shadow_bitmap> get(gool::application* app, const box_shadow_request& r, bool& stretchable);
  // The outer shadow of a key the caller made (an outline's glow), made on a miss.
  tool::handle<gool::shadow_bitmap> get_outer(gool::application* app, const box_shadow_params& key, bool stretchable);
  size_t size() const { return table_.size(); }
  static constexpr size_t capacity = 32;

private:
  tool::handle<gool::shadow_bitmap> find_or_make(gool::application* app, const box_shadow_params& key,
                                                 const int borders[4], bool stretchable);
  tool::hash_table<box_shadow_params, tool::handle<gool::shadow_bitmap>> table_{32};
};

// Draws a shadow bitmap around the box (left, top, right, bottom).
void draw_shadow_bitmap(gool::graphics* gx, const gool::rect& box, gool::shadow_bitmap* b, bool stretchable);

}  // namespace html
