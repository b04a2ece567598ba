// Stacks: the shared class instance, re-classing, and drawing and hit testing in z-index order.
#include "html/layout/kinds/block_stack.h"

#include "html/layout/layout_data.h"
#include "html/layout/stack_order.h"

namespace html {

block_layout_data* block_stack::data_of(const element& e) {
  if (!e.has_layout_data() || !e.layout->is_of_type(block_layout_data::block_type_id())) return nullptr;
  return static_cast<block_layout_data*>(e.layout.ptr());
}

const block_stack& block_stack::instance() {
  static const block_stack k;
  return k;
}

block_layout_data& block_stack::morph(element& e) {
  if (&e.klass() == &instance())
    if (block_layout_data* d = data_of(e)) return *d;
  e.internal_flags |= flag::has_layout_object;
  if (&e.klass() != &instance()) e.reclass(instance());
  tool::handle<layout_data> fresh(new block_layout_data());
  e.layout = fresh;
  return *data_of(e);
}

void block_stack::draw_content(element& e, view* v, gool::graphics* gx, gool::point origin, bool clip) const {
  block_layout_data* d = data_of(e);
  if (!d) return;
  order_stack_children(v, d->layout_children);
  block::draw_content(e, v, gx, origin, clip);
}

element* block_stack::find_at_point(element& e, view* v, gool::point p, int flags, bool exact) const {
  if (block_layout_data* d = data_of(e)) order_stack_children(v, d->layout_children);
  return find_child_at_point(e, v, p, flags, exact);
}

}  // namespace html
