// The "NodeIterator" class's members and the "NodeFilter" constants object. The constants are
// one table for the process, built by the start-up registrations; each context copies them.
#include <iterator>

#include "tool/startup.h"
#include "xdomjs/dom/iterator.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_iterator.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"

namespace qjs {
namespace {

// The SHOW_ values are bits to be combined into a mask: elements and text together are 1 | 4 = 5.
// The FILTER_ values are plain answers of a filter, so FILTER_REJECT and SHOW_ATTRIBUTE can both
// be 2. SHOW_ALL is -1 because that has all 32 bits set.
struct node_filter_constants {
  JSCFunctionListEntry entries[15] = {
      entry::int_property("SHOW_ALL", -1, JS_PROP_ENUMERABLE),
      entry::int_property("SHOW_ATTRIBUTE", 2, JS_PROP_ENUMERABLE),
      entry::int_property("SHOW_TEXT", 4, JS_PROP_ENUMERABLE),
      // Type 5: shown by 1 << (5 - 1), as every type t is by 1 << (t - 1).
      entry::int_property("SHOW_ENTITY_REFERENCE", 16, JS_PROP_ENUMERABLE),
      entry::int_property("SHOW_ENTITY", 32, JS_PROP_ENUMERABLE),
      entry::int_property("SHOW_PROCESSING_INSTRUCTION", 64, JS_PROP_ENUMERABLE),
      entry::int_property("SHOW_ELEMENT", 1, JS_PROP_ENUMERABLE),
      entry::int_property("SHOW_COMMENT", 128, JS_PROP_ENUMERABLE),
      entry::int_property("SHOW_DOCUMENT", 256, JS_PROP_ENUMERABLE),
      entry::int_property("SHOW_DOCUMENT_TYPE", 512, JS_PROP_ENUMERABLE),
      entry::int_property("SHOW_DOCUMENT_FRAGMENT", 1024, JS_PROP_ENUMERABLE),
      entry::int_property("SHOW_NOTATION", 2048, JS_PROP_ENUMERABLE),
      entry::int_property("FILTER_ACCEPT", 1, JS_PROP_ENUMERABLE),
      entry::int_property("FILTER_REJECT", 2, JS_PROP_ENUMERABLE),
      entry::int_property("FILTER_SKIP", 3, JS_PROP_ENUMERABLE),
  };
};

// Constant-initialized, so the slot itself exists before dynamic initialization runs; its content
// exists between build_node_filter_constants() and release_node_filter_constants().
constinit tool::startup::slot<node_filter_constants> node_filter_slot;

// The reference is borrowed from the script object. Plain getters use it directly, while the
// stepping methods take a handle on it first.
node_iterator& node_iterator_this(JSValueConst self) {
  auto* it = static_cast<node_iterator*>(payload_of(self, dom_class::node_iterator));
  if (!it) throw om::type_error("NodeIterator was deleted");
  return *it;
}

// One body serves nextNode() and previousNode(), with the direction fixed at compile time. A step
// that finds no node answers null, where next() answers a step result object instead.
template <bool Forward>
JSValue node_iterator_step(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  // The handle keeps the walk alive for the whole step, because a script filter could drop the
  // last object that refers to it.
  tool::handle<node_iterator> it(&node_iterator_this(self));
  html::node_handle n = it->next_node(ctx, Forward);
  return n ? element_object_of(ctx, n.ptr()) : JS_NULL;
}

JSValue node_iterator_next(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  tool::handle<node_iterator> it(&node_iterator_this(self));
  return it->iterator_next(ctx);
}

// Script receives a reference of its own; the iterator keeps the one it holds.
JSValue node_iterator_filter(JSContext* ctx, JSValueConst self) { return node_iterator_this(self).filter_object.dup(ctx); }

JSValue node_iterator_what_to_show(JSContext* ctx, JSValueConst self) {
  // The cast to a signed number makes a mask of 32 set bits read as -1, which equals
  // NodeFilter.SHOW_ALL in a script comparison.
  return JS_NewInt32(ctx, int32_t(node_iterator_this(self).mask));
}

JSValue node_iterator_reference(JSContext* ctx, JSValueConst self) {
  node_iterator& it = node_iterator_this(self);
  return it.reference ? element_object_of(ctx, it.reference.ptr()) : JS_NULL;
}

JSValue node_iterator_root(JSContext* ctx, JSValueConst self) {
  node_iterator& it = node_iterator_this(self);
  return it.walker.root ? element_object_of(ctx, it.walker.root.ptr()) : JS_NULL;
}

// The object itself: a second object over the same walk would have the collector count the
// filter's references twice.
JSValue node_iterator_self(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  // Called for its check alone: a receiver that is no NodeIterator throws here instead of being
  // handed back.
  node_iterator_this(self);
  return JS_DupValue(ctx, self);
}

// "next" and "[Symbol.iterator]" hide the members of the same name on the Iterator prototype, so a
// wrong receiver gets the NodeIterator message.
const JSCFunctionListEntry node_iterator_members[] = {
    entry::string_property("[Symbol.toStringTag]", "NodeIterator", JS_PROP_CONFIGURABLE),
    entry::method("next", 0, guarded<node_iterator_next>),
    entry::method("nextNode", 0, guarded<node_iterator_step<true>>),
    entry::method("previousNode", 0, guarded<node_iterator_step<false>>),
    entry::getter("filter", guarded_getter<node_iterator_filter>),
    entry::getter("whatToShow", guarded_getter<node_iterator_what_to_show>),
    entry::getter("referenceNode", guarded_getter<node_iterator_reference>),
    entry::getter("root", guarded_getter<node_iterator_root>),
    entry::method("[Symbol.iterator]", 0, guarded<node_iterator_self>),
};

}  // namespace

void build_node_filter_constants() { node_filter_slot.build(); }
void release_node_filter_constants() { node_filter_slot.release(); }

void register_node_iterator(JSContext* ctx) {
  // Iterator is the parent class, so its prototype has to be registered before this one.
  make_class_prototype(ctx, dom_class::node_iterator, dom_class::iterator, node_iterator_members,
                       int(std::size(node_iterator_members)));
  // Without a built table the class is still usable, but the context gets no NodeFilter global.
  if (!node_filter_slot.is_built()) return;
  const node_filter_constants& t = node_filter_slot.get();
  hvalue filter = hvalue::adopt(JS_NewObject(ctx));
  JS_SetPropertyFunctionList(ctx, filter.get(), t.entries, int(std::size(t.entries)));
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  // Defining a property consumes the value passed in, so a duplicate goes there and the hvalue
  // frees its own reference at the end of the scope.
  JS_DefinePropertyValueStr(ctx, global.get(), "NodeFilter", filter.dup(ctx), JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
}

}  // namespace qjs
