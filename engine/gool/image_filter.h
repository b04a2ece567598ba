// gool::image_filter: one link of a chain of image filters ("flip-y", "color-schema", ...)
// that transform a bitmap's pixels in place. Bitmaps apply chains and key their filtered
// copies by chain equality; the kinds of filter are in image_filters.h.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/resource.h"

namespace gool {

class bitmap;

class image_filter : public tool::resource {
public:
  enum type : int {
    none = 0, color_schema = 1, contrast_brightness_gamma = 2, colorize = 3, opacity = 4, hue = 5,
    saturation = 6, flip_x = 7, flip_y = 8,
  };

  virtual int type_code() const = 0;
  // The same parameters and the same next filter.
  virtual tool::handle<image_filter> clone() const = 0;
  // The colours of a color-schema filter (1 or 5); 0 for the others.
  virtual int color_count() const { return 0; }
  // The same kind with equal parameters.
  virtual bool equals(const image_filter& other) const = 0;
  // Equal filters hash alike; 0 for filters without parameters.
  virtual uint32_t hash() const { return 0; }
  virtual void apply(bitmap& bmp) const = 0;
  virtual void to_css_text(tool::array<char16_t>& out) const = 0;

  // Two chains are equal when they are equally long and equal link by link.
  static bool chains_equal(const image_filter* a, const image_filter* b) {
    for (; a && b; a = a->next.ptr(), b = b->next.ptr())
      if (!a->equals(*b)) return false;
    return !a && !b;
  }

  tool::handle<image_filter> next;
};

}  // namespace gool
