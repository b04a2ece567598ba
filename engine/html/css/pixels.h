// Lengths as device pixels for one element in one view: em and ex from the element's font,
// percentages of a reference box (or, for the root, the view's work area), viewport units,
// the element's own sizes, and the parent's zoom over physical lengths.
#pragma once

#include <cstdint>

#include "html/css/length.h"
#include "html/dom/element.h"

namespace gool {
class resolution_provider;
}

namespace html {

class pixels {
public:
  pixels(view* v, element* e) : view_(v), element_(e) {}
  virtual ~pixels() = default;
  pixels(const pixels&) = delete;
  pixels& operator=(const pixels&) = delete;

  virtual float width();
  virtual float height();
  virtual float percent_of_width(float percent);
  virtual float percent_of_height(float percent);

  view* get_view() const { return view_; }
  element* get_element() const { return element_.ptr(); }
  gool::resolution_provider& provider() const { return provider_of(view_); }
  // The view's resolution provider, or the process default without a view.
  static gool::resolution_provider& provider_of(view* v);
  // Physical pixels multiplied by the parent's zoom when both the element's and the parent's
  // are set.
  static float zoomed_for(const element* e, float pixels);

  length value;
  int32_t reference_width = 0;
  int32_t reference_height = 0;

protected:
  float along(bool horizontal);
  float percent_of(bool horizontal, float percent);

private:
  float font_relative(bool horizontal, int64_t v, int32_t divisor, bool root_font);
  float keyword_pixels(bool horizontal, int32_t code);
  float box_relative(bool horizontal);
  float viewport_relative();
  // A calc() length: its expression run for the element along the axis.
  float expression_pixels(bool horizontal);
  float own_height_percent(int64_t v);
  float zoomed(float pixels) const { return zoomed_for(element_.ptr(), pixels); }
  bool zeroes_box_lengths() const { return element_ && (element_->value_flags & element::zero_box_lengths); }

  view* view_;
  element_handle element_;
};

// The same in 1/96-inch units.
class dips : public pixels {
public:
  using pixels::pixels;
  float width() override;
  float height() override;
};

// Background and foreground image positions: 0% aligns the image with the box's start, 100%
// with its end.
class image_position_pixels : public pixels {
public:
  image_position_pixels(view* v, element* e, int32_t image_width, int32_t image_height)
      : pixels(v, e), image_width(image_width), image_height(image_height) {}
  float percent_of_width(float percent) override;
  float percent_of_height(float percent) override;
  int32_t image_width, image_height;
};

// A length as pixels or as a flex weight.
struct width_or_flex {
  int32_t pixels = INT32_MIN;
  int32_t second = INT32_MIN;
  int32_t flex = INT32_MIN;
  int32_t fourth = 0;
};
width_or_flex to_width_or_flex(const length& l, view* v, element* e, gool::size reference);
width_or_flex to_height_or_flex(const length& l, view* v, element* e, gool::size reference);

// Blends two lengths at t for an element: flex and percentages against 0 of their own unit,
// other mixed units through device pixels. True when out changed.
bool interpolate_length(length& out, view* v, element* e, const length& from, const length& to, double t);

}  // namespace html
