// The native core of the script NodeIterator: a forward or backward walk over a subtree that
// keeps the nodes whose kind is in the mask and that the script filter accepts.
#pragma once

#include <cstdint>

#include "html/dom/tree_walker.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/dom/iterator.h"

namespace qjs {

class node_iterator : public iterator {
public:
  static constexpr uint32_t show_all = 0x0FFFFFFF;
  // What a filter answers to accept a node; reject_subtree also hides its children.
  static constexpr int32_t filter_accept = 1;
  static constexpr int32_t filter_reject_subtree = 3;

  node_iterator(html::node* root, uint32_t mask, hvalue filter_object, hvalue filter_function)
      : mask(mask), filter_object(std::move(filter_object)), filter_function(std::move(filter_function)), walker(root) {}

  // The next accepted node in the walk's direction with a reference, or null at the end.
  // A throwing filter leaves as exec_exception with the error pending.
  html::node_handle next_node(JSContext* ctx, bool forward = true);
  // True when the filter accepts the node; skip is set when it hides the node's children.
  bool accept_node(JSContext* ctx, html::node* n, bool& skip);
  JSValue iterator_next(JSContext* ctx) override;
  // Whether the walk's place is still inside its root: a script may have moved the node it
  // stands on elsewhere, and the walk must not follow it out.
  bool inside_root() const;

  uint32_t mask;
  html::node_handle reference;
  hvalue filter_object;
  hvalue filter_function;
  html::tree_walker walker;
};

// The process's "NodeFilter" constants, which register_node_iterator gives each context.
void build_node_filter_constants();
void release_node_filter_constants();

// The class's mark hook: the filter and its "acceptNode" stay reachable while the object is.
void mark_node_iterator(JSRuntime* rt, JSValueConst v, JS_MarkFunc* mark);

}  // namespace qjs
