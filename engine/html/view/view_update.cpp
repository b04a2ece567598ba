// The view's side of pending updates: queueing, flushing before geometry is read or the window
// paints, and dropping a subtree's cached styles when it is to be restyled.
#include <unordered_set>

#include "html/dom/element.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

void view::queue_update(element* e, int kind) { updates.add(this, e, kind); }

void view::flush_updates_for(element*) {
  // Popup windows come with their own views; until then the element shows in this one.
  updates.flush(this);
  update_now();
}

bool view::drop_subtree_styles(element* e) {
  if (e->used_style->is_placeholder() && e->computed_style->is_placeholder()) {
    e->internal_flags |= flag::restyle_requested;
    return false;
  }
  e->drop_child_styles(this);
  e->drop_style_resources();
  e->internal_flags |= flag::restyle_requested;
  return true;
}

void element::drop_child_styles(view*) {
  // Layout children first, then the DOM children they did not cover; a set keeps every
  // element to one visit, an explicit stack keeps depth off the native stack.
  std::unordered_set<const element*> visited;
  element_list stack, kids;
  stack.push(element_handle(this));
  while (!stack.is_empty()) {
    element_handle x = stack.pop();
    kids.clear();
    // The layout children with the generated boxes, then the DOM children.
    x->collect_children_with_generated(kids);
    for (const node_handle& n : x->children)
      if (n->is_element()) kids.push(element_handle(static_cast<element*>(n.ptr())));
    for (const element_handle& c : kids) {
      if (!visited.insert(c.ptr()).second) continue;
      if (c->used_style->is_placeholder() && c->computed_style->is_placeholder()) continue;
      c->drop_style_resources();
      c->internal_flags |= flag::restyle_requested;
      stack.push(c);
    }
  }
}

}  // namespace html
