// "NodeList": a live view of an element's child nodes, its object carrying the element itself.
#include <iterator>

#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/dom/collection_classes.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/node_wrappers.h"

namespace qjs {
namespace {

// The element is taken from the object at every call and no child is cached, which is what makes
// the list live.
html::element* node_list_this(JSValueConst self) { return collection_element(self, dom_class::node_list, "NodeList was deleted"); }

// The negative test has to come before the cast, which would turn -1 into a huge size_t. With 3
// children, index 2 gives the last one, while 3 and -1 give null.
JSValue node_list_child(JSContext* ctx, html::element* e, int64_t index) {
  return index >= 0 && index < e->child_count() ? element_object_of(ctx, e->children[size_t(index)].ptr()) : JS_NULL;
}

JSValue node_list_length(JSContext* ctx, JSValueConst self) { return JS_NewInt32(ctx, node_list_this(self)->child_count()); }

JSValue node_list_item(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  // The index is converted before the element is fetched, since converting an object can run
  // script that changes the tree.
  int32_t index = js_to_int(ctx, arg_at(argc, argv, 0));
  return node_list_child(ctx, node_list_this(self), index);
}

// False means there is no such item, which null could not tell apart. Both iteration and list[i]
// use this test, and the count is read afresh: once a list of 3 grows to 4, index 3 is found.
bool node_list_item_at(JSContext* ctx, html::element* e, int32_t index, JSValue& out) {
  if (index >= e->child_count()) return false;
  out = node_list_child(ctx, e, index);
  return true;
}
using node_list_value_iterator = element_item_iterator<node_list_item_at>;

JSValue node_list_values(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  return element_items<node_list_value_iterator>(ctx, node_list_this(self));
}

}  // namespace

const JSCFunctionListEntry node_list_members[] = {
    entry::string_property("[Symbol.toStringTag]", "NodeList", JS_PROP_CONFIGURABLE),
    entry::getter("length", guarded_getter<node_list_length>),
    entry::method("item", 1, guarded<node_list_item>),
    entry::method("[Symbol.iterator]", 0, guarded<node_list_values>),
};
const int node_list_member_count = int(std::size(node_list_members));

// Just the own-property lookup is replaced, so list[1] resolves to a child; the handlers left null
// keep QuickJS's ordinary behaviour.
const JSClassExoticMethods node_list_exotic_methods = {
    .get_own_property = indexed_own_property<dom_class::node_list, node_list_item_at>};

}  // namespace qjs
