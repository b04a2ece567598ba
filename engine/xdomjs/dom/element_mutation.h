// What the mutating Element members share (element_mutation.cpp).
#pragma once

#include "html/dom/element.h"
#include "quickjs.h"

namespace qjs {

// The view the changes are made for (null without one).
html::view* mutation_view(JSContext* ctx);
// The node's parent as scripts see it: none for a node parked in the script context.
html::element* script_parent(const html::node* n);
// The element's container (mutation_container_of); om::type_error "operation disabled" for none.
html::element_handle container_or_refuse(JSContext* ctx, html::element* e);
// om::type_error "node contains the element" when n is the container or one of its ancestors.
void refuse_cycle(const html::element* container, const html::node* n);
// Appends to out the nodes that inserting n inserts: a fragment's children, taken from it, else
// n itself, taken from its parent.
void take_for_insertion(const html::node_handle& n, html::view* v, html::node_list& out);
// A fragment's children, taken from it, appended to out; false, nothing done, for other nodes.
bool take_fragment_children(const html::node_handle& n, html::node_list& out);

}  // namespace qjs
