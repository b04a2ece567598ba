// Each chain is climbed in place: the deeper input first climbs to the depth of the other,
// then both climb together until they meet. That is the last entry two root-first chains
// share, found without building the chains.
#include "html/dom/common_ancestors.h"

#include "html/dom/document.h"
#include "html/view/view.h"

namespace html {
namespace {

template <class N, class Up>
size_t depth_of(N* n, Up up) {
  size_t depth = 0;
  for (; n; n = up(n)) ++depth;
  return depth;
}

template <class N, class Up>
N* meeting_point(N* a, N* b, Up up) {
  size_t da = depth_of(a, up), db = depth_of(b, up);
  for (; da > db; --da) a = up(a);
  for (; db > da; --db) b = up(b);
  while (a != b) {
    a = up(a);
    b = up(b);
  }
  return a;
}

node* parent_of(node* n) { return n->parent(); }
node* layout_parent_of(node* n) { return n->get_layout_parent(); }

element* as_element(node* n) { return n && n->is_element() ? static_cast<element*>(n) : nullptr; }

}  // namespace

element* common_ancestor_of_nodes(node* a, node* b) {
  if (a == b) return a ? a->parent() : nullptr;
  node* shared = meeting_point(a, b, parent_of);
  if (shared && !shared->is_element()) return shared->get_owner_document();
  return as_element(shared);
}

element* common_layout_ancestor(node* a, node* b) {
  if (a == b) return a ? a->get_layout_parent() : nullptr;
  return as_element(meeting_point(a, b, layout_parent_of));
}

node* common_ancestor_a(node* a, node* b) {
  if (a == b) return a;
  return meeting_point(a, b, parent_of);
}

element* common_parent_ancestor(node* a, node* b) {
  if (a == b) return a ? a->parent() : nullptr;
  return as_element(meeting_point(a, b, parent_of));
}

element_handle common_event_ancestor(view* v, element* a, element* b) {
  if (!a || !b || a->get_document_view() != v || b->get_document_view() != v) return nullptr;
  if (a == b) return element_handle(a->get_layout_parent());
  return element_handle(meeting_point(a, b, [v](element* e) { return e->owner_or_parent(v); }));
}

}  // namespace html
