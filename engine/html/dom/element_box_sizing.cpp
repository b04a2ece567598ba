// How the layout kinds size an element's box: outer sizes become content sizes (table cells
// with collapsed borders keep the odd half-pixel of the start border), and the content is
// aligned inside the box.
#include <cstdlib>

#include "html/dom/element.h"
#include "html/layout/box_sizing.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"

namespace html {

namespace {

// The borders and paddings of one axis; collapsed: the start border rounded up and the end
// border rounded down, so that two adjacent cells share one whole border.
int box_sizing_edges(const layout_data& d, int axis, bool collapsed) {
  int start = d.borders[axis], end = d.borders[axis + 2];
  if (collapsed) start = (start + 1) / 2, end /= 2;
  return start + end + d.paddings[axis] + d.paddings[axis + 2];
}

bool box_sizing_is_cell(element* e, view* v) { return e->get_style(v)->display == style::display_table_cell; }

// The content offset that aligns content of the given extent in the free room: center takes
// half (truncated towards zero), end all of it.
int32_t box_sizing_align_offset(int alignment, int32_t free) {
  if (alignment == 2) return -(free / 2);
  if (alignment == 3) return -free;
  return 0;
}

}  // namespace

void element::layout_outer_width(view* v, int w) { layout_width(v, w - box_sizing_edges(*layout, 0, false)); }

void element::layout_outer_height(view* v, int h) { layout_height(v, h - box_sizing_edges(*layout, 1, false)); }

void element::set_border_box_width(view* v, int w, bool collapsed) {
  if (!box_sizing_is_cell(this, v)) {
    int32_t align = get_style(v)->horizontal_align;
    size_box_width(v, this, w, int_is_set(align) ? align : 5);
    return;
  }
  layout_width(v, w - box_sizing_edges(*layout, 0, collapsed));
}

void element::set_border_box_height(view* v, int h, bool collapsed) {
  if (!box_sizing_is_cell(this, v)) {
    size_box_height(v, this, h, style::unset);
    return;
  }
  layout_height(v, h - box_sizing_edges(*layout, 1, collapsed));
}

void element::fit_content_width(view* v, int w, bool collapsed) {
  ensure_layout(v);
  if (has_layout_data()) layout->content_width = w - box_sizing_edges(*layout, 0, collapsed);
}

bool element::fit_content_height(view* v, int h, bool collapsed) {
  ensure_layout(v);
  if (has_layout_data()) layout->content_height = h - box_sizing_edges(*layout, 1, collapsed);
  return align_content_horizontally(v);
}

bool element::align_content_vertically(view* v) {
  if (!has_layout_data()) return true;
  const style* s = get_style(v);
  layout_data& d = *layout;
  int32_t free = d.laid_out_height - (d.extent_height == layout_data::unset ? 0 : d.extent_height);
  if (free > 0 || !s->scrolls_on(1))
    d.content_offset_y = box_sizing_align_offset(s->get_vertical_align(1), free);
  return true;
}

bool element::align_content_horizontally(view* v) {
  if (!has_layout_data()) return false;
  const style* s = get_style(v);
  layout_data& d = *layout;
  if (s->scrolls_on(0)) {
    d.content_offset_x = 0;
    return false;
  }
  gool::rect viewport = get_viewport_rect(v);
  int32_t visible = std::abs(viewport.width());
  int32_t extent = d.extent_width == layout_data::unset ? 0 : d.extent_width;
  if (extent < visible) {
    d.content_offset_x = 0;
    return false;
  }
  d.content_offset_x = box_sizing_align_offset(s->get_horizontal_align(), visible - extent);
  return true;
}

}  // namespace html
