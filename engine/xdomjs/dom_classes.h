// The script classes through which scripts see native DOM objects: nodes of every kind, the
// document, iterators, ranges, images and windows. Class ids are process-wide; every runtime
// registers the classes' records, whose finalizer drops the object's reference to its native
// payload; each context chains the classes' prototypes as the bindings do. Members come with the
// bindings of each class.
#pragma once

#include "quickjs.h"
#include "tool/resource.h"

namespace qjs {

enum class dom_class {
  node, element, svg_element, template_element, document_fragment, text, comment, document,
  iterator, node_iterator, range, image, window, count
};

// The class id, allocated on first use (process-wide).
JSClassID class_id_of(dom_class c);
// Registers every class record in a runtime (its creation does it).
void register_dom_classes(JSRuntime* rt);

// A new object of the class, with the context's prototype of the class, holding a reference
// to the payload; the exception marker when it cannot be made.
JSValue new_dom_object(JSContext* ctx, dom_class c, tool::resource* payload);
// The payload of an object of the class; null for other values and objects without one.
tool::resource* payload_of(JSValueConst v, dom_class c);
// Whether objects of the class id carry a node.
bool is_node_class(JSClassID id);

// Makes the context's prototype of a class: a new object whose prototype is the context's
// prototype of parent (Object.prototype for dom_class::count), with the members given.
void make_class_prototype(JSContext* ctx, dom_class c, dom_class parent,
                          const JSCFunctionListEntry* members = nullptr, int member_count = 0);

// The registrations of the first-slice classes, one per context, in the context's order:
// "Node" with "Text" and "Comment"; "Element" with "SVGElement", "HTMLTemplateElement" and
// "DocumentFragment"; "Iterator"; "NodeIterator"; "Range".
void register_node(JSContext* ctx);
void register_element(JSContext* ctx);
void register_iterator(JSContext* ctx);
void register_node_iterator(JSContext* ctx);
void register_range(JSContext* ctx);

}  // namespace qjs
