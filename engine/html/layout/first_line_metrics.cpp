// The first line of text in an element: found in its own text flow, or down the chain of
// first in-flow children, with the offsets of each level added on the way.
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/text_block.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

bool element::get_first_line_metrics(view* v, int32_t& top, int32_t& height, int32_t& baseline) {
  int64_t y = 0;
  // A loop, not recursion: the chain of first children may be as deep as the tree.
  for (element* e = this; e && e->has_layout_data();) {
    if (e->is_text_block()) {
      text_block_layout_data* d = text_block::flow_of(*e, v);
      if (!d || d->lines.is_empty()) return false;
      const tflow::text_line& l = d->lines[0];
      top = int32_t(y + l.top - d->content_offset_y);
      height = l.height;
      baseline = l.baseline;
      return true;
    }
    if (!e->layout->is_of_type(block_layout_data::block_type_id())) return false;
    element* first = nullptr;
    for (const element_handle& c : static_cast<block_layout_data&>(*e->layout).layout_children)
      if (c && c->get_float_side(v) == 0 && !c->is_positioned(v) && c->is_visible(v)) {
        first = c.ptr();
        break;
      }
    if (!first) return false;
    gool::point scroll = e->get_content_origin(v);
    y += int64_t(first->get_offset_position(v).y) - scroll.y;
    e = first;
  }
  return false;
}

}  // namespace html
