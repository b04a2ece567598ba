// The shared behaviour of the layout kinds: how a plain element and a block visit their child
// nodes (generated content first) and list their element children.
#include "html/dom/element_class.h"

#include "html/style/css_content.h"
#include "html/layout/layout_data.h"

namespace html {

const element_class& element_class::plain() {
  static const element_class k;
  return k;
}

bool element_class::visit_child_nodes(element& e, node_visitor visitor) const {
  if (css_content* g = e.generated()) {
    node* generated[] = {g->marker.ptr(), g->shade.ptr(), g->after.ptr(), g->before.ptr(), g->generated_text.ptr()};
    for (node* n : generated)
      if (n && visitor(n)) return true;
  }
  // A copy of the list, so that a visitor may edit the children.
  node_list children = e.children;
  for (const node_handle& c : children)
    if (visitor(c.ptr())) return true;
  return false;
}

const block& block::instance() {
  static const block k;
  return k;
}

const void* block::block_type_id() {
  static const char id = 0;
  return &id;
}

bool block::visit_child_nodes(element& e, node_visitor visitor) const {
  if (element_class::visit_child_nodes(e, visitor)) return true;
  return e.visit_layout_children([&](element* c) { return visitor(c); });
}

void block::collect_element_children(const element& e, element_list& out) const {
  if (!e.layout->is_of_type(block_layout_data::block_type_id())) return;
  auto* data = static_cast<const block_layout_data*>(e.layout.ptr());
  out.append(data->layout_children.to_slice());
}

const block_vertical& block_vertical::instance() {
  static const block_vertical k;
  return k;
}

const void* block_vertical::block_vertical_type_id() {
  static const char id = 0;
  return &id;
}

}  // namespace html
