// "ElementList": a live view of an element's child elements, its object carrying the element.
#include <iterator>

#include "html/markup/attribute_names.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/dom/collection_classes.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// Gives the element behind a list object; the given message goes with the failure case. The result
// is a plain pointer, so a caller that changes the tree puts it in a handle first.
html::element* element_list_this(JSValueConst self) {
  return collection_element(self, dom_class::element_list, "ElementList was deleted");
}

JSValue element_list_length(JSContext* ctx, JSValueConst self) {
  return JS_NewInt32(ctx, element_list_this(self)->element_child_count());
}

// The index is converted before the element is looked up, since converting a script value can run
// script that changes the tree.
JSValue element_list_item(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  int32_t index = js_to_int(ctx, arg_at(argc, argv, 0));
  return element_to_js(ctx, element_list_this(self)->nth_element_child(index));
}

bool is_element_named(const html::element* child, tool::wchars name) {
  // One match among the three attributes is enough: a child with id "a" and name "b" answers to
  // both names.
  for (uint32_t id : {html::attribute::id_id, html::attribute::id_name, html::attribute::id_key})
    if (const html::attribute_item* a = child->attributes.find(id); a && a->value.to_slice() == name) return true;
  return false;
}

// Searches direct children in tree order, so an earlier child with name "x" wins over a later one
// with id "x".
JSValue element_list_named_item(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::ustring name = js_to_wstring(ctx, arg_at(argc, argv, 0));
  html::element* e = element_list_this(self);
  for (const html::node_handle& n : e->children)
    if (n->is_element() && is_element_named(static_cast<html::element*>(n.ptr()), name.to_slice()))
      return element_to_js(ctx, n.ptr());
  return JS_NULL;
}

// The node goes before the child element of that element index, or last without one.
JSValue element_list_add(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  int32_t before = -1;
  // An index that fails to convert counts as none: its pending exception is dropped below and the
  // node goes last.
  bool placed = argc > 1 && !JS_IsUndefined(argv[1]) && JS_ToInt32(ctx, &before, argv[1]) == 0;
  if (!placed) JS_FreeValue(ctx, JS_GetException(ctx));
  html::node_handle node = unwrap_node(ctx, arg_at(argc, argv, 0));
  html::element_handle e(element_list_this(self));
  if (!node) throw om::type_error("Node expected");
  // Checked before anything moves, as inserting an ancestor under its own descendant would close a
  // cycle.
  if (e->is_inside(node.ptr(), true)) throw om::type_error("node contains the element");
  html::view* v = xcontext(ctx).get_view();
  html::element_handle at(placed ? e->nth_element_child(before) : nullptr);
  // The node already stands there; going on would detach the very child that marks the place.
  if (at.ptr() == node.ptr()) return JS_TRUE;
  if (node->parent()) node->remove_from_parent(false, v);
  // The position is read only after the removal, which may shift it. With element children a, b,
  // c, adding a before index 2 picks c; once a is out, c is at 1, giving b, a, c.
  if (at)
    e->insert_child_at(at->get_index(), node, v);
  else
    e->append_child(node, v);
  return JS_TRUE;
}

JSValue element_list_remove(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  int32_t index = js_to_int(ctx, arg_at(argc, argv, 0));
  // The handle keeps the child alive while it leaves its parent.
  html::element_handle child(element_list_this(self)->nth_element_child(index));
  if (!child) return JS_FALSE;
  child->remove_from_parent(false, xcontext(ctx).get_view());
  return JS_TRUE;
}

// Shared by the iterator and the indexed property hook; past the last child it returns false and
// leaves out untouched.
bool child_list_item_at(JSContext* ctx, html::element* e, int32_t index, JSValue& out) {
  html::element* child = e->nth_element_child(index);
  if (!child) return false;
  out = element_to_js(ctx, child);
  return true;
}
using child_list_value_iterator = element_item_iterator<child_list_item_at>;

JSValue element_list_values(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  return element_items<child_list_value_iterator>(ctx, element_list_this(self));
}

}  // namespace

// Members can throw C++ exceptions, which must not unwind through QuickJS's C frames, hence the
// guarded wrappers.
const JSCFunctionListEntry element_list_members[] = {
    entry::string_property("[Symbol.toStringTag]", "ElementList", JS_PROP_CONFIGURABLE),
    entry::getter("length", guarded_getter<element_list_length>),
    entry::method("item", 1, guarded<element_list_item>),
    entry::method("namedItem", 1, guarded<element_list_named_item>),
    entry::method("add", 2, guarded<element_list_add>),
    entry::method("remove", 1, guarded<element_list_remove>),
    entry::method("[Symbol.iterator]", 0, guarded<element_list_values>),
};
const int element_list_member_count = int(std::size(element_list_members));

const JSClassExoticMethods element_list_exotic_methods = {
    .get_own_property = indexed_own_property<dom_class::element_list, child_list_item_at>};

}  // namespace qjs
