// Document-order steps under a root, written once for both directions as loops over sibling and
// parent links; the filtered walk resumes from the element it yielded last.
#include "html/dom/element_walker.h"

namespace html {
namespace {

// The sibling of n, else of its nearest ancestor below the root that has one.
template <class N, class Sibling>
N* sibling_outside(N* n, const element* root, Sibling sibling) {
  if (n == root) return nullptr;
  // The climb ends at the root without asking for its siblings, and a null parent ends it for a
  // node that is not under the root.
  for (N* at = n; at && at != root; at = at->parent())
    if (N* s = sibling(at)) return s;
  return nullptr;
}

// One direction of the walk.
struct direction {
  element* (*edge_child)(element* root);
  element* (*enter)(element* e, element* root);
  element* (*pass)(element* e, element* root);
  // Stored as the walker's state when an element is yielded, so that the next call goes on in the
  // same direction.
  int resumed;
};

constexpr direction forwards{[](element* root) { return root->get_first_element_child(); }, next_element_in_order,
                             next_element_after, element_walker::resumed_forward};
// Under a root holding A, with children A1 and A2, and then B, this gives B, A, A2, A1, where
// forwards gives A, A1, A2, B. Parents come before their children both ways.
constexpr direction backwards{[](element* root) { return root->get_last_element_child(); },
                              previous_element_in_mirror_order, previous_element_before,
                              element_walker::resumed_backward};

}  // namespace

element* next_element_after(element* e, element* root) {
  return sibling_outside(e, root, [](element* at) { return at->get_next_element_sibling(); });
}

element* previous_element_before(element* e, element* root) {
  return sibling_outside(e, root, [](element* at) { return at->get_previous_element_sibling(); });
}

element* next_element_in_order(element* e, element* root) {
  if (element* c = e->get_first_element_child()) return c;
  return next_element_after(e, root);
}

element* previous_element_in_mirror_order(element* e, element* root) {
  if (element* c = e->get_last_element_child()) return c;
  return previous_element_before(e, root);
}

node* next_node_after(node* n, element* root) {
  return sibling_outside(n, root, [](node* at) { return at->get_next_sibling(); });
}

node* previous_node_before(node* n, element* root) {
  return sibling_outside(n, root, [](node* at) { return at->get_previous_sibling(); });
}

element_walker::element_walker(void* user, element* root, filter accept, filter skip, bool do_not_enter)
    : user(user), root(root), accept(std::move(accept)), skip(std::move(skip)), do_not_enter(do_not_enter) {}

bool element_walker::next(element*& out) {
  const direction* d = nullptr;
  if (root && state == not_started) {
    d = forward ? &forwards : &backwards;
    // A current element set beforehand is stepped from, not yielded, and its subtree is entered
    // even with do_not_enter set.
    current = current ? d->enter(current.ptr(), root.ptr()) : d->edge_child(root.ptr());
  } else if (root && current && (state == resumed_forward || state == resumed_backward)) {
    // The direction comes from the state, so changing forward in mid-walk has no effect until the
    // walk starts over.
    d = state == resumed_forward ? &forwards : &backwards;
    current = do_not_enter ? d->pass(current.ptr(), root.ptr()) : d->enter(current.ptr(), root.ptr());
  } else {
    current.reset();
  }
  while (current) {
    element* e = current.ptr();
    // Skip is asked first, so accept never sees a skipped element.
    if (skip && skip(user, e)) {
      current = d->pass(e, root.ptr());
    } else if (!accept || accept(user, e)) {
      out = e;
      state = d->resumed;
      return true;
    } else {
      // A refused element is entered even with do_not_enter set, which concerns yielded ones.
      current = d->enter(e, root.ptr());
    }
  }
  // The current element is null here, so the next call begins at the root's edge child, not at a
  // start set earlier.
  state = not_started;
  return false;
}

}  // namespace html
