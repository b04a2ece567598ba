// The link between native nodes and their script objects. An object holds a reference to its
// node; the node's script word holds one of the object while a parent holds the node, and else
// only knows it (html::script_link), so that a node a script dropped goes with its object. The
// element's dispose empties the word, and a disposed element gets no new object.
#pragma once

#include "html/dom/document.h"
#include "quickjs.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/script_word.h"

namespace qjs {

// Installs the release and retaining of script words and the answer to script object requests.
void install_node_links();

// The document's script object with a new reference, made on first use; null for none.
JSValue document_to_js(JSContext* ctx, html::document* d);
// The script object of a node whose word holds none yet (see element_to_js).
JSValue new_element_object(JSContext* ctx, html::node* n);
// The node's script object with a new reference, made on first use with the class its kind
// gives; an element marked to hand its object over keeps none, and one marked to refuse objects
// or disposed gets none when it has none. Null for none. A node's object, once made, is what
// every kind answers while its word holds it: every step of a walk asks, so that answer is inline.
inline JSValue element_to_js(JSContext* ctx, html::node* n) {
  if (!n) return JS_NULL;
  if (uint64_t word = n->script().get()) return JS_DupValue(ctx, object_of_word(word));
  return new_element_object(ctx, n);
}
// The same for every node kind.
JSValue element_object_of(JSContext* ctx, html::node* n);
// The script object of a node a script class's instance now stands for: the old object lets go
// of the node (its members then find none) and the word takes the instance.
void rebind_object(JSContext* ctx, html::node* n, JSValueConst instance);

// The name a node goes by in script: its debug name, an element's tag in lower case
// ("Element(div#main.a.b)").
tool::string script_debug_name(const html::node* n);

// A node-class instance made by a constructor that set no node takes the element (one
// reference), as element objects hold theirs; other objects are left as they are.
void link_instance(JSValueConst instance, html::element* e);

// The document of a Document object; null for other values and a Document object without one.
inline html::document* document_of(JSValueConst v) { return static_cast<html::document*>(payload_of(v, dom_class::document)); }

// A new Array of the elements' script objects, in order.
JSValue wrap_element_list(JSContext* ctx, const html::element_list& list);

// The placeholder node when v is Node.prototype; null otherwise.
html::node* node_of_prototype(JSContext* ctx, JSValueConst v);
// The node behind an object of a node class (the placeholder node for Node.prototype); null for
// other values and objects without one. Every node member's receiver goes through it: inline.
// The payload of an object of a node class (JS_GetAnyOpaque) as its node.
inline html::node* node_payload(void* payload) { return static_cast<html::node*>(static_cast<tool::resource*>(payload)); }
inline html::node* node_of(JSContext* ctx, JSValueConst v) {
  if (!JS_IsObject(v)) return nullptr;
  JSClassID id;
  void* payload = JS_GetAnyOpaque(v, &id);
  if (is_node_class(id)) return node_payload(payload);
  return node_of_prototype(ctx, v);
}
// The text node behind a Text or Node object (the placeholder text for Text.prototype).
html::node* text_of(JSContext* ctx, JSValueConst v);
// The element behind an object of an element class (the placeholder element for
// Element.prototype); null otherwise. Never throws.
html::element* element_of(JSContext* ctx, JSValueConst v);
// Throws om::type_error "Node was deleted", kept out of the members' fast paths.
[[noreturn]] void throw_node_deleted();
// A node argument: null for null and undefined, a reference added otherwise; throws
// om::type_error "Node was deleted" for anything that carries no node.
tool::handle<html::node> unwrap_node(JSContext* ctx, JSValueConst v);
// An element argument: null for null; throws om::type_error "Element was deleted" for an
// object of an element class without its element, "Element expected" for every other value.
html::element* unwrap_element(JSContext* ctx, JSValueConst v);
// The element that receives the children a script inserts into e, with a reference: the list
// element of its first control, else a template's content, else e; null for none.
html::element_handle mutation_container_of(JSContext* ctx, html::element* e);

}  // namespace qjs
