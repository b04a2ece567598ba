// The fill and stroke a vector image drawn inside an element takes from the element's style.
#include "gool/graphics.h"
#include "html/style/style.h"

namespace gool {

namespace {

argb vector_paint_faded(argb color, uint8_t opacity) {
  if (opacity == 255) return color;
  uint32_t alpha = (color >> 24) * opacity / 255;
  return (color & 0x00FFFFFF) | alpha << 24;
}

}  // namespace

float graphics::set_paint_from_style(sizef, bool filled, uint8_t opacity, float) {
  if (!current_style) return 0;
  argb stroke = vector_paint_faded(resolve_color(current_style->color), opacity);
  argb fill = filled ? stroke : 0;
  float width = filled ? 0.0f : 1.0f;
  if (width > 0) {
    set_stroke_color(stroke);
    set_stroke_width(width);
    set_line_cap(0);
    set_line_join(0, 4.0f);
  }
  if (fill >> 24) set_fill_color(fill);
  return width;
}

}  // namespace gool
