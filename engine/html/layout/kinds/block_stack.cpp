// Stacks: the shared class instance, re-classing, the record that keeps the children's order,
// and drawing and hit testing in that order.
#include "html/layout/kinds/block_stack.h"

#include "html/layout/stack_order.h"

namespace html {

const void* stack_layout_data::stack_type_id() {
  static const char id = 0;
  return &id;
}

void stack_layout_data::reset_layout() {
  // Cleared along with the base record's reset, so that the next order_children sorts instead of
  // trusting an order from before it.
  ordered = false;
  block_layout_data::reset_layout();
}

int32_t stack_layout_data::append_layout_child(view* v, element* owner, element* child) {
  ordered = false;
  return block_layout_data::append_layout_child(v, owner, child);
}

// Sorts layout_children in place, so repeated paints and hit tests cost one flag check until
// something clears the flag.
void stack_layout_data::order_children(view* v) {
  if (ordered) return;
  order_stack_children(v, layout_children);
  ordered = true;
}

block_stack::layout_data* block_stack::data_of(const element& e) {
  if (!e.has_layout_data() || !e.layout->is_of_type(layout_data::stack_type_id())) return nullptr;
  return static_cast<layout_data*>(e.layout.ptr());
}

const block_stack& block_stack::instance() {
  static const block_stack k;
  return k;
}

// Keeps the record only if both class and record are already a stack's; otherwise any earlier
// layout record is replaced, and its contents are not carried over.
block_layout_data& block_stack::morph(element& e) {
  if (&e.klass() == &instance())
    if (layout_data* d = data_of(e)) return *d;
  e.internal_flags |= flag::has_layout_object;
  if (&e.klass() != &instance()) e.reclass(instance());
  tool::handle<html::layout_data> fresh(new layout_data());
  e.layout = fresh;
  return *data_of(e);
}

void block_stack::child_order_changed(element& e) {
  // Only drops the flag: the sort waits for the next order_children call, so several z-index
  // changes in a row cost one sort.
  if (layout_data* d = data_of(e)) d->ordered = false;
}

void block_stack::draw_content(element& e, view* v, gool::graphics* gx, gool::point origin, bool clip) const {
  layout_data* d = data_of(e);
  if (!d) return;
  d->order_children(v);
  block::draw_content(e, v, gx, origin, clip);
}

element* block_stack::find_at_point(element& e, view* v, gool::point p, int flags, bool exact) const {
  // Sorting here too keeps hits right when a z-index changed after the last draw, since the walk
  // relies on the children's order.
  if (layout_data* d = data_of(e)) d->order_children(v);
  return find_child_at_point(e, v, p, flags, exact);
}

}  // namespace html
