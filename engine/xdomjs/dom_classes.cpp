// The DOM class records and their prototype chains. Every payload is a counted native
// resource, so one finalizer serves all classes.
#include "xdomjs/dom_classes.h"

#include <atomic>
#include <iterator>

#include "xdomjs/node_members.h"

namespace qjs {
namespace {

// Indexed by dom_class, so the names must stand in the order of the enum. The assertion below
// checks the number of names, not their order.
constexpr const char* dom_class_names[] = {
    "Node", "Element", "SVGElement", "HTMLTemplateElement", "DocumentFragment", "Text",
    "Comment", "Document", "Iterator", "NodeIterator", "Range", "Image", "Window",
};
static_assert(std::size(dom_class_names) == size_t(dom_class::count));

JSClassID dom_class_ids[size_t(dom_class::count)];

// The id is read from the object itself, so the lookup fits whichever of the classes it belongs
// to. An object made without a payload has nothing to release.
void finalize_dom_object(JSRuntime*, JSValue v) {
  if (auto* payload = static_cast<tool::resource*>(JS_GetOpaque(v, JS_GetClassID(v)))) payload->release();
}

}  // namespace

// Once given, an id never changes: read it without a call into the engine.
JSClassID class_id_of(dom_class c) {
  JSClassID& slot = dom_class_ids[size_t(c)];
  // Zero means that no id has been given yet. JS_NewClassID then fills the slot, and it leaves an
  // id already there unchanged.
  JSClassID id = std::atomic_ref<JSClassID>(slot).load(std::memory_order_acquire);
  return id ? id : JS_NewClassID(&slot);
}

void register_dom_classes(JSRuntime* rt) {
  for (size_t i = 0; i < size_t(dom_class::count); ++i) {
    JSClassDef def{};
    def.class_name = dom_class_names[i];
    def.finalizer = finalize_dom_object;
    JS_NewClass(rt, class_id_of(dom_class(i)), &def);
  }
}

// The payload gains a reference once the object exists; finalize_dom_object gives it back. A null
// payload still yields an object, for which payload_of answers null.
JSValue new_dom_object(JSContext* ctx, dom_class c, tool::resource* payload) {
  JSValue obj = JS_NewObjectClass(ctx, int(class_id_of(c)));
  if (JS_IsException(obj) || !payload) return obj;
  payload->add_ref();
  JS_SetOpaque(obj, payload);
  return obj;
}

// The class must match exactly, as prototypes play no part: an Element object asked for as
// dom_class::node gives null.
tool::resource* payload_of(JSValueConst v, dom_class c) {
  return static_cast<tool::resource*>(JS_GetOpaque(v, class_id_of(c)));
}

// Relies on the enum listing the node classes first, from node to document. An id of 0 would equal
// a slot not yet filled, hence the final test.
bool is_node_class(JSClassID id) {
  for (size_t i = 0; i <= size_t(dom_class::document); ++i)
    if (id == std::atomic_ref<JSClassID>(dom_class_ids[i]).load(std::memory_order_acquire)) return id != 0;
  return false;
}

// The parent's prototype must already be set in this context, so parents are registered before
// their children. JS_GetClassProto hands out a reference to free, while JS_SetClassProto takes
// over the one to proto.
void make_class_prototype(JSContext* ctx, dom_class c, dom_class parent,
                          const JSCFunctionListEntry* members, int member_count) {
  JSValue proto;
  if (parent == dom_class::count) {
    proto = JS_NewObject(ctx);
  } else {
    JSValue parent_proto = JS_GetClassProto(ctx, class_id_of(parent));
    proto = JS_NewObjectProto(ctx, parent_proto);
    JS_FreeValue(ctx, parent_proto);
  }
  if (members) JS_SetPropertyFunctionList(ctx, proto, members, member_count);
  JS_SetClassProto(ctx, class_id_of(c), proto);
}

// Node comes first because the other two read its prototype as they are made.
void register_node(JSContext* ctx) {
  const auto& members = node_members();
  make_class_prototype(ctx, dom_class::node, dom_class::count, members.data(), int(members.size()));
  make_class_prototype(ctx, dom_class::text, dom_class::node);
  make_class_prototype(ctx, dom_class::comment, dom_class::node);
}

void register_element(JSContext* ctx) {
  const auto& members = element_members();
  make_class_prototype(ctx, dom_class::element, dom_class::node, members.data(), int(members.size()));
  // These classes add no members; their objects find the element members through the chain.
  for (dom_class c : {dom_class::svg_element, dom_class::template_element, dom_class::document_fragment})
    make_class_prototype(ctx, c, dom_class::element);
}

// Needs the Iterator prototype, so register_iterator has to run earlier in the same context.
void register_node_iterator(JSContext* ctx) {
  make_class_prototype(ctx, dom_class::node_iterator, dom_class::iterator);
}

void register_range(JSContext* ctx) { make_class_prototype(ctx, dom_class::range, dom_class::count); }

}  // namespace qjs
