// Making the generated ::marker element of a list item.
#include "html/layout/marker_element.h"

#include "html/dom/text.h"
#include "html/layout/text_block.h"
#include "html/markup/tags.h"

namespace html {

element_handle create_marker_element(element* item, view* v, tool::wchars text) {
  element_handle m(new element(tag::id_marker));
  if (!text.empty()) m->append_child(node_handle(new html::text(text)), nullptr);
  m->set_parent_link(item);
  m->set_parent(item);
  m->internal_flags |= flag::generated_for_style;
  node_list nodes;
  nodes.append(m->children.to_slice());
  m->morph_to_text_block(v, nodes.to_slice());
  // Without a view nothing was shaped: the flow is built again once one asks.
  if (!v) m->layout->reset_layout();
  return m;
}

void lay_out_marker(element* marker, view* v) {
  marker->layout_width(v, marker->get_max_content_width(v));
  marker->layout_height(v, marker->get_max_content_height(v));
}

}  // namespace html
