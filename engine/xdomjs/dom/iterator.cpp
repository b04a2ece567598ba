// The "Iterator" class: next(), [Symbol.iterator] answering the object itself, and its tag.
#include "xdomjs/dom/iterator.h"

#include <iterator>

#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/function_list.h"

namespace qjs {
namespace {

iterator* iterator_of(JSValueConst v) {
  // NodeIterator objects have a class of their own but carry a native iterator too, so both
  // classes are tried; a receiver of another class ends as null and next() throws.
  for (dom_class c : {dom_class::iterator, dom_class::node_iterator})
    if (auto* it = payload_of(v, c)) return static_cast<iterator*>(it);
  return nullptr;
}

JSValue iterator_next_method(JSContext* ctx, JSValueConst this_val, int, JSValueConst*) {
  iterator* it = iterator_of(this_val);
  if (!it) throw om::type_error("Iterator was deleted");
  // The handle holds the iterator through the step, which may run script that drops the last
  // object referring to it.
  tool::handle<iterator> keep(it);
  return it->iterator_next(ctx);
}

JSValue iterator_self(JSContext* ctx, JSValueConst this_val, int, JSValueConst*) { return JS_DupValue(ctx, this_val); }

const JSCFunctionListEntry iterator_members[] = {
    entry::method("next", 0, guarded<iterator_next_method>),
    entry::method("[Symbol.iterator]", 0, iterator_self),
    entry::string_property("[Symbol.toStringTag]", "Iterator", JS_PROP_CONFIGURABLE),
};

}  // namespace

JSValue make_iterator_object(JSContext* ctx, iterator* it) { return new_dom_object(ctx, dom_class::iterator, it); }

JSValue iteration_value(JSContext* ctx, JSValue value) {
  JSValue step = JS_NewObject(ctx);
  if (JS_IsException(step)) {
    // The value's reference belongs to this function from the call on, so the failure path has to
    // free it; otherwise the property definition below takes it over.
    JS_FreeValue(ctx, value);
    return step;
  }
  // No "done" is written: a missing one reads as false in the iteration protocol, so {value: 7}
  // means the walk goes on.
  JS_DefinePropertyValueStr(ctx, step, "value", value, JS_PROP_C_W_E);
  return step;
}

JSValue iteration_done(JSContext* ctx) {
  JSValue step = JS_NewObject(ctx);
  if (!JS_IsException(step)) JS_DefinePropertyValueStr(ctx, step, "done", JS_TRUE, JS_PROP_C_W_E);
  return step;
}

void register_iterator(JSContext* ctx) {
  make_class_prototype(ctx, dom_class::iterator, dom_class::count, iterator_members, int(std::size(iterator_members)));
}

}  // namespace qjs
