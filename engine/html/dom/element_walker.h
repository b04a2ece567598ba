// Steps from one element to the next or previous one under a root in document order, the
// node-level steps past a subtree, and the resumable filtered walk built on them. Every step
// follows sibling and parent links in a loop, so walks of any depth take no stack.
#pragma once

#include <functional>

#include "html/dom/element.h"

namespace html {

// Each step answers null at the end. Climbing stops at the root, and nothing follows or
// precedes the root itself under the root.

// The next element after e's subtree: its next element sibling, else that of the nearest
// ancestor below the root that has one.
element* next_element_after(element* e, element* root);
// The same with previous element siblings.
element* previous_element_before(element* e, element* root);
// Document order (pre-order): e's first element child, else the next element after e.
element* next_element_in_order(element* e, element* root);
// Pre-order of the mirrored tree: e's last element child, else the previous element before e.
element* previous_element_in_mirror_order(element* e, element* root);
// The node after n's subtree, and the node before it, with siblings of any node kind.
node* next_node_after(node* n, element* root);
node* previous_node_before(node* n, element* root);

// Yields the elements below the root (never the root) forwards in document order, or
// backwards in mirrored order once forward is cleared before the first step. Skip passes an
// element over with its subtree; accept decides whether an element is yielded, and a refused
// element's subtree is still walked. At the end the walk starts over on the next call.
class element_walker {
public:
  using filter = std::function<bool(void* user, element* e)>;
  enum resume_state : int { not_started = 0, resumed_forward = 1, resumed_backward = 2 };

  element_walker(void* user, element* root, filter accept = {}, filter skip = {}, bool do_not_enter = false);

  // The next element into out; false at the end.
  bool next(element*& out);

  int state = not_started;
  void* user;
  bool forward = true;
  element_handle root;
  // The element last reached; set before the first step, the walk starts after it.
  element_handle current;
  filter accept;
  filter skip;
  // The walk does not enter the subtree of an element it has yielded.
  bool do_not_enter;
};

}  // namespace html
