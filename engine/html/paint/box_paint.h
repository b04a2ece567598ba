// What the box painters share: the element areas the clip codes name, whether a style colour
// paints, style lengths as bounded device pixels, and a scoped rectangle clip.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "gool/geom.h"
#include "gool/graphics.h"
#include "html/layout/layout_length.h"

namespace html {

class element;
class length;
class view;

// Clip codes of background-clip, foreground-clip and the image layers.
enum paint_box_code : int32_t {
  paint_border_box = 0, paint_padding_box = 1, paint_margin_box = 2, paint_content_box = 3, paint_hit_margin_box = 4,
};

// The element's area for a clip code relative to its content origin (content-box: the
// viewport); any other code (the hit-margin box included) is the border box.
gool::rect paint_area(view* v, element* e, int32_t clip);

// Set and not fully transparent.
bool paint_color_shows(gool::color_ref c);

// Box lengths painting can hold: a million pixels either way.
constexpr int32_t paint_length_limit = 1 << 20;
// A style length as whole device pixels against the box, within the painting limit (a result
// that leaves 32 bits is 0).
int32_t paint_pixels(view* v, element* e, const length& l, gool::size box, bool horizontal);

// Moved and grown in 64 bits and clamped as layout clamps: styles can ask for boxes at the
// edge of the coordinate range.
inline gool::rect paint_moved(gool::rect r, gool::point by) {
  return {clamp_layout_length(int64_t(r.left) + by.x), clamp_layout_length(int64_t(r.top) + by.y),
          clamp_layout_length(int64_t(r.right) + by.x), clamp_layout_length(int64_t(r.bottom) + by.y)};
}
inline gool::rect paint_grown(gool::rect r, int by) {
  return {clamp_layout_length(int64_t(r.left) - by), clamp_layout_length(int64_t(r.top) - by),
          clamp_layout_length(int64_t(r.right) + by), clamp_layout_length(int64_t(r.bottom) + by)};
}

// Clips drawing to a rectangle while in scope, when asked to.
class paint_clip {
public:
  paint_clip(gool::graphics* gx, const gool::rect& r, bool on = true) : gx_(on ? gx : nullptr) {
    if (gx_) gx_->push_clip_rect(r);
  }
  ~paint_clip() {
    if (gx_) gx_->pop_clip();
  }
  paint_clip(const paint_clip&) = delete;
  paint_clip& operator=(const paint_clip&) = delete;

private:
  gool::graphics* gx_;
};

// A path layer at full opacity while in scope, counted in the top state's layers so that an
// unwind closes it; nothing when the path is null or the back end pushes no layer.
class paint_path_layer {
public:
  paint_path_layer(gool::graphics* gx, gool::path* p) : gx_(gx) {
    int before = p ? gx->layer_depth() : 0;
    if (p) gx->push_path_layer(p, 255);
    pushed_ = p && gx->layer_depth() > before;
    if (pushed_) ++gx->layer_count_ref().layer_count;
  }
  ~paint_path_layer() {
    if (!pushed_) return;
    gx_->pop_layer();
    --gx_->layer_count_ref().layer_count;
  }
  paint_path_layer(const paint_path_layer&) = delete;
  paint_path_layer& operator=(const paint_path_layer&) = delete;

private:
  gool::graphics* gx_;
  bool pushed_ = false;
};

}  // namespace html
