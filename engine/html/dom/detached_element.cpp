// Appending to an element outside any document: the child leaves its former parent, whose view
// hears of it, and joins without any view being told.
#include "html/dom/detached_element.h"

namespace html {

const void* detached_element::detached_type_id() {
  static const char id = 0;
  return &id;
}

bool detached_element::is_of_type(const void* id) const {
  return id == detached_type_id() || id == element::element_type_id() || id == node::node_type_id();
}

void detached_element::append_child(const node_handle& child, view* v) {
  // An element put into itself or below itself would become its own ancestor.
  if (!child || node::is_inside(child.ptr(), true)) return;
  if (!is_fragment_root() && child->is_fragment_root()) {
    node_list taken;
    child->take_children(taken);
    append_children(taken.to_slice(), v);
    return;
  }
  // The former parent may be shown in a view, which hears of the removal; this element is not.
  if (element* old_parent = child->is_connected() ? child->parent() : nullptr)
    old_parent->remove_child_node(child.ptr(), false, v);
  push_last_child(child);
}

}  // namespace html
