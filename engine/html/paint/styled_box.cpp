// Boxes painted from a style alone, without an element's layout (the parts of scrollbars):
// margins taken off, used border widths, the background by background-clip, box shadows, the
// border and the foreground layer, in that order.
#include "html/dom/element.h"
#include "html/paint/box_paint.h"
#include "html/style/style.h"

namespace html {

void style::draw_styled_box(view* v, gool::graphics* gx, const gool::rect& r, element* e) const {
  gool::size size{r.width(), r.height()};
  gool::rect border_box{r.left + paint_pixels(v, e, margin[side_left], size, true),
                        r.top + paint_pixels(v, e, margin[side_top], size, false),
                        r.right - paint_pixels(v, e, margin[side_right], size, true),
                        r.bottom - paint_pixels(v, e, margin[side_bottom], size, false)};
  draw_styled_border_box(v, gx, border_box, e);
}

void style::draw_styled_border_box(view* v, gool::graphics* gx, const gool::rect& r, element* e) const {
  gool::size size{r.width(), r.height()};
  int widths[4], paddings[4];
  for (int side = 0; side < 4; ++side) {
    bool horizontal = side == side_left || side == side_right;
    widths[side] = paint_pixels(v, e, used_border_width(side), size, horizontal);
    paddings[side] = paint_pixels(v, e, used_padding(side), size, horizontal);
  }
  auto inset = [](const gool::rect& box, const int (&by)[4]) {
    return gool::rect{box.left + by[0], box.top + by[1], box.right - by[2], box.bottom - by[3]};
  };
  gool::rect back = r;
  if (background.clip == paint_padding_box) back = inset(r, widths);
  else if (background.clip == paint_content_box) back = inset(inset(r, paddings), widths);
  draw_background_box(v, gx, back, e);
  if (box_shadow) draw_box_shadows(v, gx, r, widths, e);
  bool bordered = false;
  for (int side = 0; side < 4; ++side) bordered |= widths[side] != 0 && side_has_border(side);
  if (bordered || border_shape) draw_border_box(v, gx, r, widths, e);
  draw_foreground_layer(v, gx, r, e);
}

}  // namespace html
