// "Element.AttributeList": the element's attributes by index and by name. Names are taken whole,
// however long, so a long name never reaches an attribute of a shorter one.
#include <iterator>

#include "html/markup/attribute_names.h"
#include "html/style/style_prop_list.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/dom/collection_classes.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// Shows an element's attributes to script as a live collection that keeps no copy of them. The
// listed members reach the element through attribute_list_this, while plain property access
// arrives at the exotic hooks, which use attribute_list_element. Reading by index, by item, by
// getNamedItem or by iterator builds a new {name, value} object; reading by attribute name gives
// the bare text. Assignments and deletes by name change the element itself, together with the
// context's view.
html::element* attribute_list_this(JSValueConst self) {
  return collection_element(self, dom_class::attribute_list, "Element was deleted");
}

JSValue attribute_item_object(JSContext* ctx, tool::chars name, tool::wchars value) {
  JSValue item = JS_NewObject(ctx);
  if (JS_IsException(item)) return item;
  // JS_DefinePropertyValueStr takes ownership of the new string, so nothing is freed here.
  JS_DefinePropertyValueStr(ctx, item, "name", JS_NewStringLen(ctx, name.start, name.length), JS_PROP_C_W_E);
  JS_DefinePropertyValueStr(ctx, item, "value", wstring_to_js(ctx, value), JS_PROP_C_W_E);
  return item;
}

JSValue attribute_item_at(JSContext* ctx, const html::element* e, int64_t index) {
  // Script gets null past either end: with three attributes, item(-1) and item(3) are both null.
  if (index < 0 || uint64_t(index) >= e->attributes.size()) return JS_NULL;
  const html::attribute_item& a = e->attributes.items[size_t(index)];
  tool::string name = html::attribute_name_of(a.name);
  return attribute_item_object(ctx, name.to_slice(), a.value.to_slice());
}

JSValue attribute_list_length(JSContext* ctx, JSValueConst self) {
  return JS_NewInt32(ctx, int32_t(attribute_list_this(self)->attributes.size()));
}

JSValue attribute_list_item(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  // Converted before the element is looked up, because a valueOf in the argument can run script. A
  // missing argument is undefined and reads as 0, the first attribute.
  int32_t index = js_to_int(ctx, arg_at(argc, argv, 0));
  return attribute_item_at(ctx, attribute_list_this(self), index);
}

// "style" reads the element's inline declarations rather than the attribute's text.
JSValue attribute_list_named_item(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::string name = js_to_string(ctx, arg_at(argc, argv, 0));
  html::element* e = attribute_list_this(self);
  if (name == "style") {
    const html::style_prop_map* inline_style = e->runtime_style();
    return inline_style ? attribute_item_object(ctx, name.to_slice(), inline_style->to_css_text().to_slice()) : JS_NULL;
  }
  // The object carries the name as the caller wrote it; attribute_item_at takes the name from the
  // registry by id instead.
  const html::attribute_item* a = e->attributes.find(html::attribute_id_of(name));
  return a ? attribute_item_object(ctx, name.to_slice(), a->value.to_slice()) : JS_NULL;
}

// The by-index reader behind both the iterator and indexed_own_property: false means past the end
// and leaves out untouched.
bool attribute_list_item_at(JSContext* ctx, html::element* e, int32_t index, JSValue& out) {
  // A negative index widens to a huge unsigned number, so this one test refuses it too.
  if (uint64_t(index) >= e->attributes.size()) return false;
  out = attribute_item_at(ctx, e, index);
  return true;
}
using attribute_list_value_iterator = element_item_iterator<attribute_list_item_at>;

JSValue attribute_list_values(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  return element_items<attribute_list_value_iterator>(ctx, attribute_list_this(self));
}

// The attribute id a property name stands for: 0 for a symbol (and for a name the full registry
// cannot take).
uint32_t attribute_id_of_atom(JSContext* ctx, JSAtom atom) {
  hvalue key = hvalue::adopt(JS_AtomToValue(ctx, atom));
  if (!JS_IsString(key.get())) return 0;
  return html::attribute_id_of(js_to_string(ctx, key.get()));
}

// The hooks must test the result for null; they then answer as if there were no attributes.
html::element* attribute_list_element(JSValueConst obj) {
  return static_cast<html::element*>(payload_of(obj, dom_class::attribute_list));
}

int attribute_list_own_property(JSContext* ctx, JSPropertyDescriptor* desc, JSValueConst obj, JSAtom atom) {
  html::element* e = attribute_list_element(obj);
  if (!e) return 0;
  uint32_t index = 0;
  if (atom_index(atom, index))
    return indexed_own_property<dom_class::attribute_list, attribute_list_item_at>(ctx, desc, obj, atom);
  uint32_t id = attribute_id_of_atom(ctx, atom);
  const html::attribute_item* a = id ? e->attributes.find(id) : nullptr;
  // 0 tells the engine there is no such own property, so the lookup goes on along the prototype
  // chain; an attribute that is found comes before anything there.
  return a ? collection_data_property(ctx, desc, wstring_to_js(ctx, a->value.to_slice())) : 0;
}

int attribute_list_has(JSContext* ctx, JSValueConst obj, JSAtom atom) {
  html::element* e = attribute_list_element(obj);
  // A null element forces id to 0, which stops the && below before e is used.
  uint32_t id = e ? attribute_id_of_atom(ctx, atom) : 0;
  return id && e->attributes.has(id) ? 1 : JS_EXOTIC_CONTINUE;
}

// An assignment sets the attribute, or removes it for undefined; it always succeeds.
int attribute_list_define(JSContext* ctx, JSValueConst obj, JSAtom atom, JSValueConst value, JSValueConst,
                          JSValueConst, int) {
  html::element* e = attribute_list_element(obj);
  uint32_t id = e ? attribute_id_of_atom(ctx, atom) : 0;
  if (!id) return JS_EXOTIC_CONTINUE;
  // Keeps the element alive: converting the value can run its toString, and that script might drop
  // the last other reference.
  html::element_handle hold(e);
  html::view* v = xcontext(ctx).get_view();
  if (JS_IsUndefined(value))
    e->remove_attribute(id, v);
  else
    e->set_attribute(id, js_to_wstring(ctx, value), v);
  return 1;
}

int attribute_list_delete(JSContext* ctx, JSValueConst obj, JSAtom atom) {
  html::element* e = attribute_list_element(obj);
  if (uint32_t id = e ? attribute_id_of_atom(ctx, atom) : 0) e->remove_attribute(id, xcontext(ctx).get_view());
  // Makes the script's delete succeed even when there was no such attribute.
  return 1;
}

}  // namespace

const JSCFunctionListEntry attribute_list_members[] = {
    entry::string_property("[Symbol.toStringTag]", "Element.AttributeList", JS_PROP_CONFIGURABLE),
    entry::getter("length", guarded_getter<attribute_list_length>),
    entry::method("item", 1, guarded<attribute_list_item>),
    entry::method("getNamedItem", 1, guarded<attribute_list_named_item>),
    entry::method("[Symbol.iterator]", 0, guarded<attribute_list_values>),
};
const int attribute_list_member_count = int(std::size(attribute_list_members));

// Without a hook for the names, Object.keys and for...in do not list the attributes; script walks
// them by index or iterator.
const JSClassExoticMethods attribute_list_exotic_methods = {
    .get_own_property = attribute_list_own_property,
    .get_own_property_names = nullptr,
    .delete_property = attribute_list_delete,
    .define_own_property = attribute_list_define,
    .has_property = attribute_list_has,
};

}  // namespace qjs
