// A resumable walk over the rendered descendants of a root, forwards (first rendered children,
// then siblings) or backwards (its mirror, through last rendered children), that passes over
// the subtrees a skip test claims and yields the elements an accept test takes.
#pragma once

#include <cstdint>

#include "html/dom/element.h"

namespace html {

class node_walker {
public:
  using predicate = bool (*)(void* user, element* e);
  static constexpr int32_t not_started = 0;
  static constexpr int32_t walking_forward = 257;
  static constexpr int32_t walking_backward = 278;

  node_walker(element* root, bool forward, predicate accept = nullptr, predicate skip = nullptr, void* user = nullptr)
      : user(user), forward(forward), root(root), accept(accept), skip(skip) {}

  // The next element into out; false once the walk leaves the root, which puts it back to its
  // start.
  bool next(element*& out);

  int32_t state = not_started;
  void* user;
  bool forward;
  element_handle root;
  // Set before the first step, the walk steps on from this element rather than from the root.
  element_handle current;
  predicate accept;
  predicate skip;
  // One-shot: the next step passes over the subtree of the element last yielded.
  bool skip_children = false;

private:
  element* step_into(const element* e) const;
  element* step_over(const element* e) const;
};

}  // namespace html
