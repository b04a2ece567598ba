// The script classes through which scripts see native objects of the document: nodes of every
// kind, the document, events, assets, iterators, ranges, images, windows and the live collections
// over an element. Class ids are
// process-wide; every runtime registers the classes' records (each with its finalizer, which
// lets the object's native payload go, and the Element and Asset classes with their property
// hooks); each context makes the classes' prototypes. Members come with the bindings of each
// class.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "quickjs.h"
#include "tool/resource.h"

namespace qjs {

enum class dom_class {
  node, element, svg_element, template_element, document_fragment, text, comment, document,
  iterator, node_iterator, range, image, window, event, asset, element_state, node_list, element_list, class_list,
  attribute_list, count
};

namespace detail {
// The ids of the classes, given together on first use, with what the objects of each carry
// (indexed from the first id), so that asking whether an object carries a node is one look-up:
// every property read of a node object asks, so the look-up is inline.
enum : uint8_t { carries_node = 1, carries_element = 2 };
struct class_table {
  JSClassID ids[size_t(dom_class::count)] = {};
  JSClassID first = 0;
  std::vector<uint8_t> carried;
};
extern class_table dom_class_ids;
extern std::atomic<bool> dom_class_ids_ready;
void fill_class_table();

inline const class_table& dom_class_table() {
  if (!dom_class_ids_ready.load(std::memory_order_acquire)) [[unlikely]]
    fill_class_table();
  return dom_class_ids;
}

inline bool carries(JSClassID id, uint8_t what) {
  const class_table& t = dom_class_table();
  JSClassID at = id - t.first;
  return at < t.carried.size() && (t.carried[at] & what);
}
}  // namespace detail

// The class id, allocated on first use (process-wide).
inline JSClassID class_id_of(dom_class c) { return detail::dom_class_table().ids[size_t(c)]; }
// Registers every class record in a runtime (its creation does it).
void register_dom_classes(JSRuntime* rt);

// A new object of the class, with the context's prototype of the class, holding a reference
// to the payload; the exception marker when it cannot be made.
JSValue new_dom_object(JSContext* ctx, dom_class c, tool::resource* payload);
// The payload of an object of the class; null for other values and objects without one.
tool::resource* payload_of(JSValueConst v, dom_class c);
// Whether objects of the class id carry a node.
inline bool is_node_class(JSClassID id) { return detail::carries(id, detail::carries_node); }
// Whether objects of the class id carry an element: the element classes, Document and the
// element's state objects.
inline bool is_element_class(JSClassID id) { return detail::carries(id, detail::carries_element); }
// Whether v is the context's prototype of the class.
bool is_class_prototype(JSContext* ctx, JSValueConst v, dom_class c);

// Makes the context's prototype of a class: a new object whose prototype is the context's
// prototype of parent (Object.prototype for dom_class::count), with the members given.
void make_class_prototype(JSContext* ctx, dom_class c, dom_class parent,
                          const JSCFunctionListEntry* members = nullptr, int member_count = 0);
// Makes the class's constructor (length 2, callable only with new), links it with the class's
// prototype and defines it on the global object under the flags; the constructor, not counted.
JSValueConst make_class_constructor(JSContext* ctx, dom_class c, const char* name, JSCFunction* construct,
                                    int global_flags);
// The same defined as the property of holder (a nested class: Element.State).
JSValueConst make_class_constructor_on(JSContext* ctx, JSValueConst holder, const char* property, dom_class c,
                                       const char* name, JSCFunction* construct, int flags);
// What the constructors of the classes whose objects only native code binds make: an object of
// the class, without payload, whose prototype is the "prototype" of the constructor new aimed at.
JSValue construct_unbound(JSContext* ctx, JSValueConst new_target, dom_class c);
template <dom_class C>
JSValue construct_unbound_of(JSContext* ctx, JSValueConst new_target, int, JSValueConst*) {
  return construct_unbound(ctx, new_target, C);
}

void register_iterator(JSContext* ctx);
void register_node_iterator(JSContext* ctx);
void register_range(JSContext* ctx);

// A constructor that makes no object: every call throws.
JSValue construct_refused(JSContext* ctx, JSValueConst, int, JSValueConst*);

}  // namespace qjs
