// One shadow of a "box-shadow" or "text-shadow" list, linked to the next, and the shared empty
// shadow.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "html/css/length.h"
#include "tool/resource.h"

namespace html {

class shadow_def : public tool::resource_x<shadow_def> {
public:
  enum kind_code : int32_t { inset = 1, outset = 255 };

  static shadow_def* none();

  tool::chars get_type_name() const override { return tool::chars("html.shadow_def"); }
  // Whether the two lists can be blended: the same kinds, shadow by shadow, and equally long.
  bool is_compatible(const shadow_def& other) const;

  int32_t kind = outset;
  length offset_x, offset_y, blur, spread;
  gool::color_ref color = gool::color_unset;
  tool::handle<shadow_def> next;
};

// Shrinks the corner radii of a box by one factor so that adjacent radii fit along each edge.
struct corner_radius {
  int32_t x = 0, y = 0;
};
void fit_corner_radii(gool::size box, corner_radius& top_left, corner_radius& top_right,
                      corner_radius& bottom_right, corner_radius& bottom_left);

}  // namespace html
