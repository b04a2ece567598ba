// The class of stacks: every child laid out in the same content box, placed by its "x", "y",
// "width" and "height" attributes or filling the box, and drawn and hit in z-index order.
#pragma once

#include "html/layout/kinds/kind_class.h"

namespace html {

class block_stack : public kind_class<block, kind_stack> {
public:
  static const block_stack& instance();
  tool::chars type_name() const override { return tool::chars("html.block_stack"); }
  // Re-classes the element as a stack with a fresh block record unless it is one already.
  static block_layout_data& morph(element& e);
  // The stack's block record, null when the element has none.
  static block_layout_data* data_of(const element& e);

  // The passes (layout/stack_layout.cpp).
  void measure_intrinsic_widths(element& e, view* v) const override;
  int layout_for_width(element& e, view* v, int w) const override;
  int layout_for_height(element& e, view* v, int h) const override;
  // The children ordered by z-index, then the block's drawing and its walk from the topmost.
  void draw_content(element& e, view* v, gool::graphics* gx, gool::point origin, bool clip) const override;
  element* find_at_point(element& e, view* v, gool::point p, int flags, bool exact) const override;
};

}  // namespace html
