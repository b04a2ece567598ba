// The document's root layout and laying an element out as the root of a view: the document is
// a vertical block whose inline runs lay out in anonymous "TEXT" blocks; a root is laid out at
// the view's size less its own margins, borders and paddings.
#include <algorithm>

#include "html/dom/document.h"
#include "html/dom/element_class.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_factory.h"
#include "html/layout/layout_length.h"
#include "html/markup/tags.h"

namespace html {

void document::create_layout_object(view* v) {
  element_handle hold(this);
  layout_depth = 0;
  block_layout_data& data = morph_to_layout_kind(v, kind_vertical);
  node_list collected;
  tool::slice<node_handle> nodes = collect_layout_children(v, collected);
  tool::slice<node_handle> run = take_inline_run(v, nodes, false);
  // Even an empty document has one (empty) anonymous block.
  if (!nodes.length) {
    factory_fill(v, this, data, {}, {}, false);
    element_handle wrapper(new element(tag::id_text));
    wrapper->state |= state::synthetic;
    wrapper->internal_flags |= flag::synthetic_structure;
    wrapper->set_parent_link(this);
    wrapper->set_index(-2);
    bool blank = true;
    for (const node_handle& n : run) blank = blank && (n->is_element() ? static_cast<element*>(n.ptr())->is_display_none(v) : n->is_blank() || n->is_comment());
    if (!blank)
      for (const node_handle& n : run) wrapper->children.push(n);
    wrapper->layout_depth = 1;
    data.append_layout_child(v, this, wrapper.ptr());
    wrapper->morph_to_text_block(v, wrapper->children.to_slice());
  } else {
    factory_fill(v, this, data, run, nodes, false);
  }
  data.set_up = true;
  internal_flags |= flag::has_layout_object;
}

void element::layout_as_root(view* v, gool::size size) {
  ensure_layout(v);
  if (size.width <= 0 || size.height <= 0 || !has_layout_data()) return;
  resolve_horizontal_edges(v, size);
  resolve_vertical_edges(v, size);
  const layout_data& d = *layout;
  int32_t left = d.margins[0] + d.borders[0] + d.paddings[0], top = d.margins[1] + d.borders[1] + d.paddings[1];
  int32_t right = d.margins[2] + d.borders[2] + d.paddings[2], bottom = d.margins[3] + d.borders[3] + d.paddings[3];
  if (layout->min_content_width == layout_data::unset) measure_intrinsic_widths(v);
  set_position({left, top});
  layout_width(v, std::max(0, clamp_layout_length(int64_t(size.width) - left - right)));
  layout_height(v, std::max(0, clamp_layout_length(int64_t(size.height) - top - bottom)));
}

}  // namespace html
