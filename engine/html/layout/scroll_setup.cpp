// Scrollbars set up after a layout: each axis gets, keeps or loses its bar by the overflow mode
// and the content extent, and the passes run again when a bar that takes space came or went.
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/dom/scroll_info.h"
#include "html/layout/box_sizing.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

void element::on_vertical_scrollbar_changed(view* v) {
  // A row group's bar changes the width its table shares out.
  if (!is_table_body()) return;
  if (element* p = parent(); p && p->is_table()) p->request_update(v, 4);
}

void element::setup_scrolling(view* v) {
  // A set-up posted before the element's layout object went stale waits for the relayout,
  // which sets the bars up again.
  constexpr uint32_t current = flag::has_layout_object | flag::layout_current;
  if (!has_layout_data() || (internal_flags & current) != current) return;
  const style* s = get_style(v);
  const int x_mode = scroll_ctx::mode_of(s->overflow_x), y_mode = scroll_ctx::mode_of(s->overflow_y);
  // Held, so that the bars stay valid if a pass below replaces the element's record.
  const tool::handle<layout_data> record = layout;
  scroll_ctx& c = record->scroll;
  if (!c.horizontal && !c.vertical && x_mode == 0 && y_mode == 0) return;
  bool changed = false;
  const gool::size size = get_size();
  scroll_info info;
  // Bars get their strips before the viewport is read again.
  auto reread = [&] {
    if (c.bars_placed == 0 && (c.vertical || c.horizontal)) c.place_bars(v, this);
    get_scroll_info(v, info);
  };
  reread();
  if (layout.ptr() != record.ptr()) return;
  // Two rounds at most, even when the bars keep toggling each other.
  for (int round = 0; round < 2; ++round) {
    const int32_t left = info.content.left, right = info.content.right;
    bool took = x_mode ? c.set_horizontal_range(v, this, {info.content.left, info.content.right}, info.viewport.width, x_mode)
                       : remove_horizontal_scrollbar(v, this);
    if (took) {
      changed = true;
      c.place_bars(v, this);
      layout_for_height(v, size.height);
      // A box as high as its content is laid out again with the strip the bar takes or gave back.
      if (is_content_height(s->height)) request_update(v, 4);
    }
    reread();
    took = y_mode ? c.set_vertical_range(v, this, {info.content.top, info.content.bottom}, info.viewport.height, y_mode)
                  : remove_vertical_scrollbar(v, this);
    if (took) {
      changed = true;
      // The new strip must be in place before the passes read the viewport it leaves.
      c.place_bars(v, this);
      layout_for_width(v, size.width);
      layout_for_height(v, size.height);
      reread();
      if (layout.ptr() != record.ptr()) return;
      on_vertical_scrollbar_changed(v);
      continue;
    }
    reread();
    if (layout.ptr() != record.ptr()) return;
    if (info.content.left == left && info.content.right == right) break;
  }
  // The box keeps its size: the bars take their strips from inside it.
  layout->content_width = size.width;
  layout->content_height = size.height;
  if (changed) v->refresh_element_area(this, {});
  visit_behaviors(behaviors, [&](ctl* b) { return b->handles_scrolling(v, this); });
}

}  // namespace html
