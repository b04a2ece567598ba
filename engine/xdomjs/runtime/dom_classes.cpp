// The DOM class records and their prototype chains. Every payload but an asset's is a counted
// native resource; node objects also tell their node's script word that they are gone.
#include "xdomjs/runtime/dom_classes.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <vector>

#include "html/dom/node.h"
#include "xdomjs/modules/asset_class.h"
#include "xdomjs/modules/window_members.h"
#include "xdomjs/dom/collection_classes.h"
#include "xdomjs/dom/element_class.h"
#include "xdomjs/runtime/node_iterator.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/script_word.h"

namespace qjs {
namespace {

// Ties native DOM payloads to script objects through one class id per dom_class. The ids are made
// once per process, register_dom_classes then defines the classes in a runtime, and
// make_class_prototype and the constructor helpers fill in each context, a parent before its
// children. new_dom_object takes a reference on the payload, payload_of reads it back, and the
// finalizers here release it. Objects may also have no payload, which construct_unbound produces,
// so the finalizers accept null.
void finalize_dom_object(JSRuntime*, JSValue v) {
  if (auto* payload = static_cast<tool::resource*>(JS_GetOpaque(v, JS_GetClassID(v)))) payload->release();
}

void finalize_node_object(JSRuntime*, JSValue v) {
  auto* payload = static_cast<tool::resource*>(JS_GetOpaque(v, JS_GetClassID(v)));
  if (!payload) return;
  // The node must forget this object before the release, which may be the last one and end the
  // node.
  static_cast<html::node*>(payload)->script().forget(word_of(v));
  payload->release();
}

// The element classes' objects let go of their elements as every node object does.
constexpr JSClassFinalizer* element_finalize = finalize_node_object;

struct dom_class_record {
  const char* name;
  JSClassFinalizer* finalizer;
  const JSClassExoticMethods* exotic = nullptr;
  // Needed where a payload holds script values, as a node iterator does with its filter; without
  // it the cycle collector could not see those references.
  JSClassGCMark* gc_mark = nullptr;
};

// Rows are looked up by the number of their dom_class, so they must stand in the order of that
// enumeration.
const dom_class_record class_records[] = {
    {"Node", finalize_node_object},
    {"Element", element_finalize, &element_exotic_methods},
    {"SVGElement", element_finalize},
    {"HTMLTemplateElement", element_finalize},
    {"DocumentFragment", element_finalize},
    {"Text", finalize_node_object},
    {"Comment", finalize_node_object},
    {"Document", finalize_node_object},
    {"Iterator", finalize_dom_object},
    {"NodeIterator", finalize_dom_object, nullptr, mark_node_iterator},
    {"Range", finalize_dom_object},
    {"Image", finalize_dom_object},
    {"Window", finalize_dom_object, &window_exotic_methods},
    {"Event", finalize_dom_object},
    {"Asset", finalize_asset_object, &asset_exotic_methods},
    {"ElementState", finalize_dom_object},
    {"NodeList", finalize_dom_object, &node_list_exotic_methods},
    {"ElementList", finalize_dom_object, &element_list_exotic_methods},
    {"Element.ClassList", finalize_dom_object},
    {"Element.AttributeList", finalize_dom_object, &attribute_list_exotic_methods},
};
// A missing or extra row stops the build. Two swapped rows would not, and would give classes each
// other's names and finalizers.
static_assert(std::size(class_records) == size_t(dom_class::count));

// The result is a set of bits: Text gives carries_node alone, Element and Document give both, and
// ElementState gives carries_element alone. The range tests depend on the order of dom_class, so a
// class inserted among the node classes changes what they cover.
uint8_t carried_by(dom_class c) {
  // State objects carry their element; NodeList and ElementList objects the element whose
  // children they show.
  bool element = (c >= dom_class::element && c <= dom_class::document_fragment) || c == dom_class::document ||
                 c == dom_class::element_state || c == dom_class::node_list || c == dom_class::element_list;
  return uint8_t((c <= dom_class::document ? detail::carries_node : 0) | (element ? detail::carries_element : 0));
}

}  // namespace

namespace detail {

class_table dom_class_ids;
std::atomic<bool> dom_class_ids_ready;

[[gnu::noinline]] void fill_class_table() {
  static std::once_flag filled;
  std::call_once(filled, [] {
    class_table& table = dom_class_ids;
    // Ids are given out for the whole process and need not be consecutive, so the lowest and
    // highest are searched for instead of assumed.
    for (JSClassID& id : table.ids) JS_NewClassID(&id);
    auto [low, high] = std::minmax_element(std::begin(table.ids), std::end(table.ids));
    table.first = *low;
    // One byte for each id from lowest to highest, both included. With ids 50 to 69 that makes 20
    // bytes, and id 53 is found at index 3. Foreign ids in between keep 0, meaning nothing is
    // carried.
    table.carried.assign(*high - *low + 1, 0);
    for (size_t i = 0; i < size_t(dom_class::count); ++i) table.carried[table.ids[i] - table.first] = carried_by(dom_class(i));
    // Stored last and with release order, so a thread that reads true with acquire order also sees
    // the finished table.
    dom_class_ids_ready.store(true, std::memory_order_release);
  });
}

}  // namespace detail

void register_dom_classes(JSRuntime* rt) {
  for (size_t i = 0; i < size_t(dom_class::count); ++i) {
    JSClassDef def{};
    def.class_name = class_records[i].name;
    def.finalizer = class_records[i].finalizer;
    // The engine's struct wants a pointer to non-const. It keeps that pointer, so the method
    // tables must outlive the runtime, whereas def itself may be local.
    def.exotic = const_cast<JSClassExoticMethods*>(class_records[i].exotic);
    def.gc_mark = class_records[i].gc_mark;
    JS_NewClass(rt, class_id_of(dom_class(i)), &def);
  }
}

JSValue new_dom_object(JSContext* ctx, dom_class c, tool::resource* payload) {
  JSValue obj = JS_NewObjectClass(ctx, int(class_id_of(c)));
  // On failure no reference has been taken yet, so there is nothing to undo.
  if (JS_IsException(obj) || !payload) return obj;
  // This reference belongs to the script object, and its finalizer gives it back.
  payload->add_ref();
  JS_SetOpaque(obj, payload);
  return obj;
}

tool::resource* payload_of(JSValueConst v, dom_class c) {
  // The engine compares the exact class id: anything that is not an object of class c gives null,
  // and so does an SVGElement object when Element is asked for.
  return static_cast<tool::resource*>(JS_GetOpaque(v, class_id_of(c)));
}

bool is_class_prototype(JSContext* ctx, JSValueConst v, dom_class c) {
  if (!JS_IsObject(v)) return false;
  hvalue proto = hvalue::adopt(JS_GetClassProto(ctx, class_id_of(c)));
  return JS_VALUE_GET_PTR(proto.get()) == JS_VALUE_GET_PTR(v);
}

void make_class_prototype(JSContext* ctx, dom_class c, dom_class parent,
                          const JSCFunctionListEntry* members, int member_count) {
  JSValue proto;
  // dom_class::count stands for "no parent" and gives an ordinary object as prototype.
  if (parent == dom_class::count) {
    proto = JS_NewObject(ctx);
  } else {
    JSValue parent_proto = JS_GetClassProto(ctx, class_id_of(parent));
    proto = JS_NewObjectProto(ctx, parent_proto);
    // The new object holds its own reference to the parent prototype, so the one obtained here is
    // dropped.
    JS_FreeValue(ctx, parent_proto);
  }
  if (members) JS_SetPropertyFunctionList(ctx, proto, members, member_count);
  // The context takes over proto, so it is not freed here.
  JS_SetClassProto(ctx, class_id_of(c), proto);
}

JSValueConst make_class_constructor_on(JSContext* ctx, JSValueConst holder, const char* property, dom_class c,
                                       const char* name, JSCFunction* construct, int flags) {
  JSValue ctor = JS_NewCFunction2(ctx, construct, name, 2, JS_CFUNC_constructor, 0);
  // The prototype must already be set for ctx, since the constructor is linked to it.
  hvalue proto = hvalue::adopt(JS_GetClassProto(ctx, class_id_of(c)));
  JS_SetConstructor(ctx, ctor, proto.get());
  JS_DefinePropertyValueStr(ctx, holder, property, JS_DupValue(ctx, ctor), flags);
  // The result is borrowed: the holder's property and the prototype's "constructor" keep the
  // function alive, and the caller must not free it.
  JS_FreeValue(ctx, ctor);
  return ctor;
}

JSValueConst make_class_constructor(JSContext* ctx, dom_class c, const char* name, JSCFunction* construct,
                                    int global_flags) {
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  // One name serves as both the global property and the function's own name.
  return make_class_constructor_on(ctx, global.get(), name, c, name, construct, global_flags);
}

JSValue construct_refused(JSContext* ctx, JSValueConst, int, JSValueConst*) {
  return JS_ThrowTypeError(ctx, "Illegal constructor");
}

JSValue construct_unbound(JSContext* ctx, JSValueConst new_target, dom_class c) {
  hvalue proto = hvalue::adopt(JS_GetPropertyStr(ctx, new_target, "prototype"));
  if (JS_IsException(proto.get())) return JS_EXCEPTION;
  // The object gets the class but no payload, so payload_of returns null for it. The prototype of
  // new_target is used so that script subclasses keep theirs.
  return JS_NewObjectProtoClass(ctx, proto.get(), class_id_of(c));
}


}  // namespace qjs
