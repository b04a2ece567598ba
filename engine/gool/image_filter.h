// gool::image_filter: one link of a chain of image filters ("flip-y", "color-schema", ...)
// that transform a bitmap's pixels in place. The kinds of filter belong to the style sheets;
// bitmaps only apply chains and key their filtered copies by chain equality.
#pragma once

#include "tool/resource.h"

namespace gool {

class bitmap;

class image_filter : public tool::resource {
public:
  virtual void apply(bitmap& bmp) const = 0;
  // The same kind with equal parameters.
  virtual bool same_as(const image_filter& other) const = 0;

  // Two chains are equal when they are equally long and equal link by link.
  static bool chains_equal(const image_filter* a, const image_filter* b) {
    for (; a && b; a = a->next.ptr(), b = b->next.ptr())
      if (!a->same_as(*b)) return false;
    return !a && !b;
  }

  tool::handle<image_filter> next;
};

}  // namespace gool
