// Made on the first request of their thread and kept until the thread ends.
#include "xdomjs/dom/placeholder_nodes.h"

namespace qjs {
namespace {

class prototype_element final : public html::element {
public:
  prototype_element() : html::element(0) {}
  tool::string get_debug_name() const override { return tool::string("Element(prototype of)"); }
};

class prototype_node final : public html::comment {
public:
  prototype_node() : html::comment(tool::wchars()) {}
  tool::string get_debug_name() const override { return tool::string("Node(prototype of)"); }
};

class prototype_text final : public html::text {
public:
  prototype_text() : html::text(tool::wchars()) {}
  tool::string get_debug_name() const override { return tool::string("Text(prototype of)"); }
};

template <class Node>
Node* placeholder() {
  // Each Node type instantiates its own thread_local handle, so the three classes give three
  // separate nodes. The handle's reference keeps the node alive between calls, which lets callers
  // work with the bare pointer.
  thread_local tool::handle<Node> made(new Node());
  return made.ptr();
}

}  // namespace

html::element* element_proto() { return placeholder<prototype_element>(); }
html::comment* node_proto() { return placeholder<prototype_node>(); }
html::text* text_proto() { return placeholder<prototype_text>(); }

bool is_placeholder(const html::node* n) {
  // Compares by address against this thread's three nodes, and the accessors create those not made
  // yet. Null answers false before any of them is created.
  return n && (n == element_proto() || n == node_proto() || n == text_proto());
}

}  // namespace qjs
