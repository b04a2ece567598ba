// The live views of one element that scripts walk and edit: "NodeList" over its child nodes,
// "ElementList" over its child elements, "Element.ClassList" over its class names and
// "Element.AttributeList" over its attributes. None keeps a copy: every member reads the
// element as it is now, and every change goes through the element's own operations.
#pragma once

#include "html/dom/element.h"
#include "quickjs.h"
#include "xdomjs/dom/iterator.h"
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

// An iterator over one element's items by index, reading the element as it is at each step:
// the index goes up by one, then Item gives the item at it (true and a new value), or false
// past the end, which makes the step the last.
template <bool (*Item)(JSContext*, html::element*, int32_t, JSValue&)>
class element_item_iterator final : public iterator {
public:
  explicit element_item_iterator(html::element* e) : element_(e) {}
  JSValue iterator_next(JSContext* ctx) override {
    if (index_ < 0x7FFFFFFF) ++index_;
    JSValue item;
    return Item(ctx, element_.ptr(), index_, item) ? iteration_value(ctx, item) : iteration_done(ctx);
  }

private:
  html::element_handle element_;
  int32_t index_ = -1;
};

// A new Iterator object over the items of a collection object's element.
template <class Iterator>
JSValue element_items(JSContext* ctx, html::element* e) {
  tool::handle<iterator> it(new Iterator(e));
  return make_iterator_object(ctx, it.ptr());
}

// The own-property hook of a class whose array-index names are its items: a data property for
// an index below the count, nothing for other names.
template <dom_class C, bool (*Item)(JSContext*, html::element*, int32_t, JSValue&)>
int indexed_own_property(JSContext* ctx, JSPropertyDescriptor* desc, JSValueConst obj, JSAtom atom) {
  uint32_t index = 0;
  JSValue item;
  auto* e = static_cast<html::element*>(payload_of(obj, C));
  if (!e || !atom_index(atom, index) || index > 0x7FFFFFFFu || !Item(ctx, e, int32_t(index), item)) return 0;
  return collection_data_property(ctx, desc, item);
}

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
