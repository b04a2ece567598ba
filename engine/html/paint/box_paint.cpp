// Element areas by clip code, colour visibility and bounded pixel lengths for the box painters.
#include "html/paint/box_paint.h"

#include <algorithm>

#include "html/dom/element.h"
#include "html/dom/element_lengths.h"

namespace html {

gool::rect paint_area(view* v, element* e, int32_t clip) {
  switch (clip) {
    case paint_padding_box: return e->padding_box(v, 0);
    case paint_margin_box: return e->margin_box(v, 0);
    case paint_content_box: {
      // The content as scrolling shows it: the scrollbars' strips stay out.
      gool::rect content = e->content_box(v, 0);
      return paint_moved(e->get_viewport_rect(v), {content.left, content.top});
    }
    default: return e->border_box(v, 0);
  }
}

bool paint_color_shows(gool::color_ref c) { return c != gool::color_unset && (gool::resolve_color(c) >> 24) != 0; }

int32_t paint_pixels(view* v, element* e, const length& l, gool::size box, bool horizontal) {
  int32_t px = element_pixels(v, e, l, box, horizontal);
  if (px == INT32_MIN) return 0;
  return std::clamp(px, -paint_length_limit, paint_length_limit);
}

}  // namespace html
