// The live views of one element that scripts walk and edit: "NodeList" over its child nodes,
// "ElementList" over its child elements, "Element.ClassList" over its class names and
// "Element.AttributeList" over its attributes. None keeps a copy: every member reads the
// element as it is now, and every change goes through the element's own operations.
#pragma once

#include "html/dom/element.h"
#include "quickjs.h"
#include "xdomjs/runtime/dom_classes.h"

namespace qjs {

// Index and name look-ups of the classes' objects.
extern const JSClassExoticMethods node_list_exotic_methods;
extern const JSClassExoticMethods element_list_exotic_methods;
extern const JSClassExoticMethods attribute_list_exotic_methods;

// The four prototypes, the global constructors "NodeList" and "ElementList", and "ClassList"
// and "AttributeList" on the Element constructor given.
void init_collection_classes(JSContext* ctx, JSValueConst element_constructor);

// New objects over e (one reference taken); the exception marker when one cannot be made.
JSValue new_node_list(JSContext* ctx, html::element* e);
JSValue new_element_list(JSContext* ctx, html::element* e);
JSValue new_attribute_list(JSContext* ctx, html::element* e);
// The element's ClassList object, made on the first read and kept on the element's object as
// its own "classList"; null for no element.
JSValue element_class_list(JSContext* ctx, html::element* e);

// The element of a collection object of the class; throws om::type_error with the message
// when it has none.
html::element* collection_element(JSValueConst v, dom_class which, const char* deleted);

// What the classes' own-property hooks share: whether a property name is an array index (and
// which), and the hook's answer for a found value (its reference is taken): 1 with an
// enumerable, writable, configurable data property in desc when one is asked for.
inline bool atom_index(JSAtom atom, uint32_t& index) {
  if (!(atom & (1u << 31))) return false;
  index = atom & ~(1u << 31);
  return true;
}
int collection_data_property(JSContext* ctx, JSPropertyDescriptor* desc, JSValue value);

// The prototypes' member tables, in their order (each class's own file).
extern const JSCFunctionListEntry node_list_members[];
extern const int node_list_member_count;
extern const JSCFunctionListEntry element_list_members[];
extern const int element_list_member_count;
extern const JSCFunctionListEntry class_list_members[];
extern const int class_list_member_count;
extern const JSCFunctionListEntry attribute_list_members[];
extern const int attribute_list_member_count;

}  // namespace qjs
