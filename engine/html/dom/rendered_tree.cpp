// The rendered-tree steps: one climb written once for both directions.
#include "html/dom/rendered_tree.h"

#include "html/dom/element.h"

namespace html::rendered_tree {

namespace {

element* sibling_or_ancestors_sibling(const element* e, const element* root, bool forward) {
  // The root test comes before any sibling is asked for, so the root's own siblings are never
  // returned; starting at the root gives null.
  for (const element* x = e; x && x != root; x = x->get_layout_parent()) {
    element* s = forward ? x->get_next_rendered_sibling(nullptr) : x->get_previous_rendered_sibling(nullptr);
    if (s) return s;
  }
  return nullptr;
}

element* child_or_onwards(const element* e, const element* root, bool forward) {
  node* c = forward ? e->get_first_rendered_child() : e->get_last_rendered_child();
  // The child arrives as a plain node, so its kind must be tested before the cast.
  if (c && c->is_element()) return static_cast<element*>(c);
  return sibling_or_ancestors_sibling(e, root, forward);
}

}  // namespace

element* next(const element* e, const element* root) { return child_or_onwards(e, root, true); }
element* next_skipping(const element* e, const element* root) { return sibling_or_ancestors_sibling(e, root, true); }
// Not the reverse of next: parents still come before their children. For a root with children A
// (holding A1) and B, next gives A, A1, B and prev gives B, A, A1.
element* prev(const element* e, const element* root) { return child_or_onwards(e, root, false); }
element* prev_skipping(const element* e, const element* root) { return sibling_or_ancestors_sibling(e, root, false); }

}  // namespace html::rendered_tree
