// Null layout: the width pass keeps the given width and measures no content height; the height
// pass keeps the given height. The content rectangle (less any scrollbar) is the settled size.
#include "html/layout/kinds/null_layout.h"

#include <cstdlib>

#include "html/layout/layout_data.h"

namespace html {

const null_layout& null_layout::instance() {
  static const null_layout k;
  return k;
}

int null_layout::layout_for_width(element& e, view* v, int w) const {
  if (!e.has_layout_data()) return 0;
  html::layout_data& d = *e.layout;
  d.content_width = w;
  gool::rect r = e.get_viewport_rect(v);
  d.min_content_width = 0;
  d.settled_width = std::abs(r.width());
  d.settled_height = 0;
  d.min_content_height = html::layout_data::unset;
  d.max_content_height = html::layout_data::unset;
  return 0;
}

int null_layout::layout_for_height(element& e, view* v, int h) const {
  if (!e.has_layout_data()) return 0;
  html::layout_data& d = *e.layout;
  d.content_height = h;
  int32_t height = std::abs(e.get_viewport_rect(v).height());
  if (d.settled_height != height) d.settled_height = height;
  return d.content_width;
}

}  // namespace html
