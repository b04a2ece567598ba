// The link between native nodes and their script objects: a node keeps its object in its
// script word (one reference held by the word), and the object holds a reference to its node.
// The word goes with the node's disposal, which breaks the pair.
#pragma once

#include "html/dom/document.h"
#include "quickjs.h"

namespace qjs {

// Installs the release of script words and the answer to script object requests.
void install_node_links();

// The document's script object with a new reference, made on first use; null for none.
JSValue document_to_js(JSContext* ctx, html::document* d);
// The node's script object with a new reference, made on first use under the element's
// refusing and hand-over flags; null for a null node or when there is none.
JSValue element_to_js(JSContext* ctx, html::node* n);
// The same for every node kind, always stored and without the flags.
JSValue element_object_of(JSContext* ctx, html::node* n);

// A node-class instance made by a constructor that set no node takes the element (one
// reference), as element objects hold theirs; other objects are left as they are.
void link_instance(JSValueConst instance, html::element* e);

// A new Array of the elements' script objects, in order.
JSValue wrap_element_list(JSContext* ctx, const html::element_list& list);

// The node behind an object of a node class; null for other values and objects whose node is
// gone.
html::node* node_of(JSValueConst v);
html::element* element_of(JSValueConst v);
// A node argument: null for null and undefined, a reference added otherwise; throws
// om::type_error "Node was deleted" for anything that carries no node.
tool::handle<html::node> unwrap_node(JSContext* ctx, JSValueConst v);
// An element argument: null for null and undefined; throws om::type_error "Element was
// deleted" for an element object without its element, "Element expected" for other values.
html::element* unwrap_element(JSContext* ctx, JSValueConst v);

}  // namespace qjs
