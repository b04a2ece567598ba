// Creation of the collection classes and the objects over an element.
#include "xdomjs/dom/collection_classes.h"

#include "xdomjs/modules/asset_class.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"

namespace qjs {

// Connects script objects of the four collection classes with the element they look at.
// init_collection_classes sets up the prototypes and constructors, the new_ functions and
// element_class_list make objects that carry an element, and collection_element gets that element
// back when a member is called, or throws so that members need no null check. Only the class list
// is remembered between reads.
html::element* collection_element(JSValueConst v, dom_class which, const char* deleted) {
  auto* e = static_cast<html::element*>(payload_of(v, which));
  if (!e) throw om::type_error(deleted);
  return e;
}

int collection_data_property(JSContext* ctx, JSPropertyDescriptor* desc, JSValue value) {
  return found_data_property(ctx, desc, hvalue::adopt(value));
}

// These three make a fresh object at each call, so two calls for one element give objects that are
// not identical in script.
JSValue new_node_list(JSContext* ctx, html::element* e) { return new_dom_object(ctx, dom_class::node_list, e); }
JSValue new_element_list(JSContext* ctx, html::element* e) { return new_dom_object(ctx, dom_class::element_list, e); }
JSValue new_attribute_list(JSContext* ctx, html::element* e) { return new_dom_object(ctx, dom_class::attribute_list, e); }

JSValue element_class_list(JSContext* ctx, html::element* e) {
  if (!e) return JS_NULL;
  hvalue owner = hvalue::adopt(element_to_js(ctx, e));
  // Without an element object there is nowhere to keep the list, so it is returned unkept.
  if (!JS_IsObject(owner.get())) return new_dom_object(ctx, dom_class::class_list, e);
  JSAtom name = JS_NewAtom(ctx, "classList");
  JSPropertyDescriptor kept;
  // Asks for an own property only; an ordinary read would search the prototypes too.
  int found = JS_GetOwnProperty(ctx, &kept, owner.get(), name);
  if (found > 0) {
    // A found descriptor comes with references to all its values. The accessors are released and
    // the reference to the value passes to the caller.
    JS_FreeValue(ctx, kept.getter);
    JS_FreeValue(ctx, kept.setter);
    JS_FreeAtom(ctx, name);
    return kept.value;
  }
  // A failed look-up leaves an exception pending; it is taken and dropped, and the list is made as
  // if none had been kept.
  if (found < 0) JS_FreeValue(ctx, JS_GetException(ctx));
  JSValue list = new_dom_object(ctx, dom_class::class_list, e);
  // Defining the property consumes one reference, hence the duplicate: one for the property and
  // one for the caller. Without the writable flag a plain assignment cannot replace the list, but
  // script can delete it, and the next read then makes a new one.
  if (!JS_IsException(list))
    JS_DefinePropertyValue(ctx, owner.get(), name, JS_DupValue(ctx, list), JS_PROP_CONFIGURABLE | JS_PROP_ENUMERABLE);
  JS_FreeAtom(ctx, name);
  return list;
}

// The Element constructor must exist before this call, as two of the constructors are hung on it.
void init_collection_classes(JSContext* ctx, JSValueConst element_constructor) {
  make_class_prototype(ctx, dom_class::node_list, dom_class::count, node_list_members, node_list_member_count);
  make_class_constructor(ctx, dom_class::node_list, "NodeList", construct_refused, JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
  make_class_prototype(ctx, dom_class::element_list, dom_class::count, element_list_members, element_list_member_count);
  make_class_constructor(ctx, dom_class::element_list, "ElementList", construct_refused,
                         JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
  make_class_prototype(ctx, dom_class::class_list, dom_class::count, class_list_members, class_list_member_count);
  make_class_prototype(ctx, dom_class::attribute_list, dom_class::count, attribute_list_members,
                       attribute_list_member_count);
  // Nested in Element, not global: constructed, a ClassList has no element; an AttributeList
  // cannot be made.
  make_class_constructor_on(ctx, element_constructor, "ClassList", dom_class::class_list, "ClassList",
                            construct_unbound_of<dom_class::class_list>, JS_PROP_CONFIGURABLE);
  make_class_constructor_on(ctx, element_constructor, "AttributeList", dom_class::attribute_list, "AttributeList",
                            construct_refused, JS_PROP_CONFIGURABLE);
}

}  // namespace qjs
