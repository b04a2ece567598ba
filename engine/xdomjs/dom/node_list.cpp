// "NodeList": a live view of an element's child nodes, its object carrying the element itself.
#include <iterator>

#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/dom/collection_classes.h"
#include "xdomjs/dom/iterator.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/node_wrappers.h"

namespace qjs {
namespace {

html::element* node_list_this(JSValueConst self) { return collection_element(self, dom_class::node_list, "NodeList was deleted"); }

JSValue node_list_child(JSContext* ctx, html::element* e, int64_t index) {
  return index >= 0 && index < e->child_count() ? element_object_of(ctx, e->children[size_t(index)].ptr()) : JS_NULL;
}

JSValue node_list_length(JSContext* ctx, JSValueConst self) { return JS_NewInt32(ctx, node_list_this(self)->child_count()); }

JSValue node_list_item(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  int32_t index = js_to_int(ctx, arg_at(argc, argv, 0));
  return node_list_child(ctx, node_list_this(self), index);
}

// Steps over the element's children as they are at each step.
class node_list_value_iterator final : public iterator {
public:
  explicit node_list_value_iterator(html::element* e) : element_(e) {}
  JSValue iterator_next(JSContext* ctx) override {
    if (++index_ >= element_->child_count()) {
      index_ = element_->child_count();
      return iteration_done(ctx);
    }
    return iteration_value(ctx, node_list_child(ctx, element_.ptr(), index_));
  }

private:
  html::element_handle element_;
  int32_t index_ = -1;
};

JSValue node_list_values(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  tool::handle<iterator> it(new node_list_value_iterator(node_list_this(self)));
  return make_iterator_object(ctx, it.ptr());
}

int node_list_own_property(JSContext* ctx, JSPropertyDescriptor* desc, JSValueConst obj, JSAtom atom) {
  uint32_t index = 0;
  auto* e = static_cast<html::element*>(payload_of(obj, dom_class::node_list));
  if (!e || !atom_index(atom, index) || index >= uint32_t(e->child_count())) return 0;
  return collection_data_property(ctx, desc, node_list_child(ctx, e, index));
}

}  // namespace

const JSCFunctionListEntry node_list_members[] = {
    entry::string_property("[Symbol.toStringTag]", "NodeList", JS_PROP_CONFIGURABLE),
    entry::getter("length", guarded_getter<node_list_length>),
    entry::method("item", 1, guarded<node_list_item>),
    entry::method("[Symbol.iterator]", 0, guarded<node_list_values>),
};
const int node_list_member_count = int(std::size(node_list_members));

const JSClassExoticMethods node_list_exotic_methods = {.get_own_property = node_list_own_property};

}  // namespace qjs
