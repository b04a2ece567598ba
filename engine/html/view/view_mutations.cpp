// The view's mutation stack: a group of DOM changes inside a scope records its change flags on
// the innermost entry and delivers one children-changed report when the scope ends.
#include "html/dom/element.h"
#include "html/view/view.h"

namespace html {

size_t view::push_mutation_scope(const mutation_entry& entry) {
  mutation_stack.push(entry);
  return mutation_stack.length() - 1;
}

const view::mutation_entry& view::top_mutation_scope() const {
  static const mutation_entry empty;
  return mutation_stack.is_empty() ? empty : mutation_stack.last();
}

void view::pop_mutation_scope() {
  if (mutation_stack.is_empty()) return;
  mutation_entry top = mutation_stack.pop();
  if (!top.flags || !top.element) return;
  // The scope's own element is restyled once for all the changes it saw.
  top.element->refresh(this, 0);
  bool outermost = true;
  for (const mutation_entry& m : mutation_stack)
    if (m.flags) outermost = false;
  top.element->reindex_children(this, top.flags, outermost);
}

bool view::defer_to_mutation_scope(element* e, int flags) {
  if (mutation_stack.is_empty()) return true;
  mutation_entry& top = mutation_stack.last();
  element* owner = top.element.ptr();
  if (e != owner && e->is_connected() && !e->is_inside(owner, false)) return true;
  top.flags |= flags;
  e->drop_layout(this);
  // Dropping the styles of the scope's element's subtree at every change would cost a walk of
  // its children each time: that is done once, when the scope ends.
  if (e != owner) e->refresh(this, 0);
  return false;
}

}  // namespace html
