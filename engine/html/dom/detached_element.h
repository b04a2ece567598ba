// Elements outside any rendered document: what scripts create before they insert it anywhere.
// A detached element takes part in no view, layout or style work; it only holds its children.
#pragma once

#include "html/dom/element.h"

namespace html {

class detached_element : public element {
public:
  // The layout kind of elements that are never laid out.
  static constexpr int layout_kind = 18;

  explicit detached_element(uint32_t tag) : element(tag) {}

  static const void* detached_type_id();
  const void* get_type_id() const override { return detached_type_id(); }
  bool is_of_type(const void* id) const override;
  tool::chars get_type_name() const override { return tool::chars("html.detached_element"); }

  // Linking to a parent is the plain node's: nothing of the subtree is re-bound to a view.
  void attach_to_parent(element* parent, int index) override { node::attach_to_parent(parent, index); }
  void append_child(const node_handle& child, view* v) override;
  void request_update(view*, int) override {}
  int get_layout_kind() const override { return layout_kind; }
};

}  // namespace html
