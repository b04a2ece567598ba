// The class of stacks: every child laid out in the same content box, placed by its "x", "y",
// "width" and "height" attributes or filling the box, and drawn and hit in z-index order.
#pragma once

#include "html/layout/kinds/kind_class.h"
#include "html/layout/layout_data.h"

namespace html {

// A stack's record: its children kept in drawing order, sorted by each layout and again only
// when the children or one of their z-indexes change, never for a paint or a hit test.
class stack_layout_data : public block_layout_data {
public:
  static const void* stack_type_id();
  const void* get_type_id() const override { return stack_type_id(); }
  bool is_of_type(const void* id) const override { return id == stack_type_id() || block_layout_data::is_of_type(id); }
  void reset_layout() override;
  int32_t append_layout_child(view* v, element* owner, element* child) override;

  // Sorts the children unless they are in order already.
  void order_children(view* v);

  // Whether layout_children is in z-index order.
  bool ordered = false;
};

class block_stack : public kind_class<block, kind_stack> {
public:
  using layout_data = stack_layout_data;

  static const block_stack& instance();
  tool::chars type_name() const override { return tool::chars("html.block_stack"); }
  // Re-classes the element as a stack with a fresh record unless it is one already.
  static block_layout_data& morph(element& e);
  // The stack's record, null when the element has none.
  static layout_data* data_of(const element& e);
  // Makes the stack sort its children again; for a child whose z-index changed.
  static void child_order_changed(element& e);

  // The passes (layout/stack_layout.cpp).
  void measure_intrinsic_widths(element& e, view* v) const override;
  int layout_for_width(element& e, view* v, int w) const override;
  int layout_for_height(element& e, view* v, int h) const override;
  // The children in the order of the last layout, then the block's drawing and its walk from
  // the topmost.
  void draw_content(element& e, view* v, gool::graphics* gx, gool::point origin, bool clip) const override;
  element* find_at_point(element& e, view* v, gool::point p, int flags, bool exact) const override;
};

}  // namespace html
