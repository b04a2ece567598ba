// The class "Signal". The script objects of one signal share one hidden holder object, which
// holds the signal's one reference for all of them; each object holds the holder, and marks it.
// While the holder is the signal's only holder, its mark step keeps the signal's value and
// function alive for the collector, which so sees cycles through them however many objects
// share the signal (objects that held the signal each would leave such a cycle uncollected).
#include "xdomjs/runtime/signal_class.h"

#include <cstdio>
#include <iterator>
#include <mutex>

#include "html/dom/element.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/runtime.h"

namespace qjs {
namespace {

// Both ids stay 0 until the first registration in the process; signal_of relies on that to tell
// that no Signal object can exist yet.
JSClassID signal_class_id = 0;
JSClassID signal_holder_class_id = 0;

// A Signal object's opaque is its holder object, of which it owns one reference.
JSValueConst signal_holder_of(JSValueConst v) {
  // JS_GetOpaque gives null for a value that is no Signal object, and the result is then
  // undefined. Freeing or marking undefined does nothing, and signal_of_holder turns it into a
  // null signal, so callers need no class test of their own.
  void* holder = JS_GetOpaque(v, signal_class_id);
  return holder ? JS_MKPTR(JS_TAG_OBJECT, holder) : JS_UNDEFINED;
}

signal* signal_of_holder(JSValueConst holder) { return static_cast<signal*>(JS_GetOpaque(holder, signal_holder_class_id)); }
signal* held_signal(JSValueConst v) { return signal_of_holder(signal_holder_of(v)); }

// Gives back the object's one reference to the holder. When the last sharing object goes, the
// holder's own finalizer runs and releases the signal.
void finalize_signal(JSRuntime* rt, JSValue v) { JS_FreeValueRT(rt, signal_holder_of(v)); }

void mark_signal(JSRuntime* rt, JSValueConst v, JS_MarkFunc* mark_func) { JS_MarkValue(rt, signal_holder_of(v), mark_func); }

void finalize_signal_holder(JSRuntime*, JSValue holder) {
  signal* s = signal_of_holder(holder);
  if (!s) return;
  // Must come before release, which may destroy the signal. Once the field is null, the next
  // signal_to_script makes a fresh holder instead of taking a reference to this dead one.
  if (s->script_holder == JS_VALUE_GET_PTR(holder)) s->script_holder = nullptr;
  s->release();
}

// Only a sole holder may mark: the signal holds one reference to each value, and a native
// holder of the signal marking it too would count the collector below the references there are,
// so that it frees values still held.
void mark_signal_holder(JSRuntime* rt, JSValueConst holder, JS_MarkFunc* mark_func) {
  // Three script objects of one signal still mean a count of 1, since only their holder counts. A
  // native handle besides makes it 2; nothing is marked then, and the collector takes the value
  // and function as held from outside.
  if (signal* s = signal_of_holder(holder); s && s->get_ref_count() == 1) {
    JS_MarkValue(rt, s->value.get(), mark_func);
    JS_MarkValue(rt, s->function.get(), mark_func);
  }
}

void register_signal_kind(JSRuntime* rt, JSClassID id, const char* name, JSClassFinalizer* finalizer, JSClassGCMark* mark) {
  // signal_to_script comes through here on each call, so an id the runtime already knows is the
  // usual case.
  if (JS_IsRegisteredClass(rt, id)) return;
  JSClassDef def{};
  def.class_name = name;
  def.finalizer = finalizer;
  def.gc_mark = mark;
  JS_NewClass(rt, id, &def);
}

void register_signal_script_class(JSRuntime* rt) {
  static std::once_flag allocated;
  // The ids are shared by every runtime of the process, while the classes are registered per
  // runtime. The once flag keeps two threads from allocating ids at the same time.
  std::call_once(allocated, [] {
    JS_NewClassID(&signal_class_id);
    JS_NewClassID(&signal_holder_class_id);
  });
  register_signal_kind(rt, signal_class_id, "Signal", finalize_signal, mark_signal);
  register_signal_kind(rt, signal_holder_class_id, "SignalHolder", finalize_signal_holder, mark_signal_holder);
}

// The signal's holder object with a new reference: the live one, else a new one.
JSValue signal_holder_for(JSContext* ctx, signal* s) {
  // script_holder is a bare pointer, so the caller's reference has to be added here.
  if (s->script_holder) return JS_DupValue(ctx, JS_MKPTR(JS_TAG_OBJECT, s->script_holder));
  JSValue holder = JS_NewObjectProtoClass(ctx, JS_NULL, signal_holder_class_id);
  if (JS_IsException(holder)) return holder;
  // Taken only once the holder exists, so a failed allocation leaves the signal's count as it was.
  // finalize_signal_holder gives this reference back.
  s->add_ref();
  JS_SetOpaque(holder, s);
  // Stored without a reference: a counted one would make signal and holder keep each other alive.
  // The holder's finalizer clears it.
  s->script_holder = JS_VALUE_GET_PTR(holder);
  return holder;
}

context& context_of_call(JSContext* ctx) {
  context* c = context::of(ctx);
  if (!c) throw om::type_error("no script context");
  return *c;
}

// The signal of this; any other this fails.
signal& this_signal(JSContext* ctx, JSValueConst self) {
  // JS_GetOpaque2 has already raised the TypeError for a wrong this; the C++ exception only
  // carries the pending error out.
  if (!JS_GetOpaque2(ctx, self, signal_class_id)) throw exec_exception();
  return *held_signal(self);
}

JSValue construct(JSContext* ctx, JSValueConst new_target, int, JSValueConst*) {
  // The constructor is registered as JS_CFUNC_constructor_or_func, so a plain call Signal() also
  // arrives here, with new_target undefined.
  if (JS_IsUndefined(new_target)) throw om::type_error("Signal: use new");
  // The temporary handle lives to the end of the full expression, by which time the holder has its
  // own reference. The holder is the sole one afterwards and may mark.
  return signal_to_script(ctx, signal::create_source(JS_NULL).ptr());
}

JSValue get_value(JSContext* ctx, JSValueConst self) {
  return this_signal(ctx, self).get_value(context_of_call(ctx)).dup(ctx);
}

JSValue set_value(JSContext* ctx, JSValueConst self, JSValueConst v) {
  this_signal(ctx, self).set_value(context_of_call(ctx), v);
  return JS_UNDEFINED;
}

JSValue send(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  this_signal(ctx, self).send(context_of_call(ctx), arg_at(argc, argv, 0));
  return JS_TRUE;
}

JSValue value_of(JSContext* ctx, JSValueConst self, int, JSValueConst*) { return get_value(ctx, self); }

JSValue to_string(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  // The adopted reference is dropped on return, also when the conversion to a string throws.
  hvalue v = hvalue::adopt(get_value(ctx, self));
  return JS_ToString(ctx, v.get());
}

// Reads the stored field directly, whereas the value getter goes through signal::get_value with
// the calling context.
JSValue peek(JSContext* ctx, JSValueConst self, int, JSValueConst*) { return this_signal(ctx, self).value.dup(ctx); }

JSValue dispose(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  this_signal(ctx, self).dispose_signal(context_of_call(ctx));
  return JS_TRUE;
}

JSValue elements_to_js(JSContext* ctx, const tool::array<tool::handle<html::element>>& elements) {
  JSValue out = JS_NewArray(ctx);
  uint32_t i = 0;
  // JS_SetPropertyUint32 takes over the wrapper's reference, so nothing is freed here.
  for (const tool::handle<html::element>& e : elements) JS_SetPropertyUint32(ctx, out, i++, element_to_js(ctx, e.ptr()));
  return out;
}

JSValue value_elements(JSContext* ctx, JSValueConst self) {
  return elements_to_js(ctx, this_signal(ctx, self).live_value_elements());
}

JSValue observing_elements(JSContext* ctx, JSValueConst self) {
  return elements_to_js(ctx, this_signal(ctx, self).live_observing_elements());
}

// The engine may keep pointers into this table and create the functions on first use, so it needs
// static storage.
const JSCFunctionListEntry signal_members[] = {
    entry::string_property("[Symbol.toStringTag]", "Signal", JS_PROP_CONFIGURABLE),
    entry::getter_setter("value", guarded_getter<get_value>, guarded_setter<set_value>),
    entry::method("send", 1, guarded<send>),
    entry::method("valueOf", 0, guarded<value_of>),
    entry::method("toString", 0, guarded<to_string>),
    entry::method("peek", 0, guarded<peek>),
    entry::method("dispose", 0, guarded<dispose>),
    entry::getter("valueElements", guarded_getter<value_elements>),
    entry::getter("observingElements", guarded_getter<observing_elements>),
};

JSValue signal_factory(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return make_signal(ctx, arg_at(argc, argv, 0));
}

JSValue computed_factory(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return make_computed(ctx, arg_at(argc, argv, 0));
}

JSValue effect_factory(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return make_effect(ctx, arg_at(argc, argv, 0));
}

const JSCFunctionListEntry reactor_factories[] = {
    entry::method("signal", 1, guarded<signal_factory>),
    entry::method("computed", 1, guarded<computed_factory>),
    entry::method("effect", 1, guarded<effect_factory>),
};

JSValueConst function_arg(JSContext* ctx, JSValueConst fn) {
  if (!JS_IsFunction(ctx, fn)) throw om::type_error("function expected");
  return fn;
}

}  // namespace

bool signal::get_script_object(JSContext* ctx, JSValue* out) {
  *out = signal_to_script(ctx, this);
  // On failure the out value is the exception marker and the error stays pending on the context.
  return !JS_IsException(*out);
}

// The pointer is borrowed from the object's holder; a caller that outlives the object must take
// its own handle, as element_signal does.
signal* signal_of(JSValueConst v) { return signal_class_id ? held_signal(v) : nullptr; }

void register_signal_class(JSContext* ctx) {
  register_signal_script_class(JS_GetRuntime(ctx));
  JSValue proto = JS_NewObject(ctx);
  JS_SetPropertyFunctionList(ctx, proto, signal_members, int(std::size(signal_members)));
  JSValue ctor = JS_NewCFunction2(ctx, guarded<construct>, "Signal", 2, JS_CFUNC_constructor_or_func, 0);
  JS_SetConstructor(ctx, ctor, proto);
  JSValue global = JS_GetGlobalObject(ctx);
  JS_DefinePropertyValueStr(ctx, global, "Signal", ctor, JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
  JS_FreeValue(ctx, global);
  // Last, because it takes over the reference to proto. The constructor's reference went to the
  // global property, which leaves only the global object to free.
  JS_SetClassProto(ctx, signal_class_id, proto);
}

JSValue signal_to_script(JSContext* ctx, signal* s) {
  register_signal_script_class(JS_GetRuntime(ctx));
  JSValue holder = signal_holder_for(ctx, s);
  if (JS_IsException(holder)) return holder;
  // Each call makes a new object, so two objects of one signal are not identical in script, yet
  // share its state. The prototype with the members comes from register_signal_class on the same
  // context.
  JSValue obj = JS_NewObjectClass(ctx, int(signal_class_id));
  if (JS_IsException(obj)) {
    JS_FreeValue(ctx, holder);
    return obj;
  }
  // The holder reference moves into the object, and finalize_signal frees it.
  JS_SetOpaque(obj, JS_VALUE_GET_PTR(holder));
  return obj;
}

JSValue make_signal(JSContext* ctx, JSValueConst initial) {
  return signal_to_script(ctx, signal::create_source(initial).ptr());
}

JSValue make_computed(JSContext* ctx, JSValueConst fn) {
  // Checked first, so that no signal is made for a value that cannot be called.
  function_arg(ctx, fn);
  return signal_to_script(ctx, signal::create_computed(context_of_call(ctx), fn).ptr());
}

JSValue make_effect(JSContext* ctx, JSValueConst fn) {
  function_arg(ctx, fn);
  return signal_to_script(ctx, signal::create_effect(context_of_call(ctx), fn).ptr());
}

void add_signal_factories(JSContext* ctx, JSValueConst reactor) {
  JS_SetPropertyFunctionList(ctx, reactor, reactor_factories, int(std::size(reactor_factories)));
}

tool::handle<signal> element_signal(JSContext* ctx, html::element* e, JSValueConst initial) {
  const void* code = nullptr;
  uint32_t pc = 0;
  char key[48] = "0";
  // Code address and position in hex form the key: address 0x7f10 and position 26 give "7f10-1a".
  // Without a caller position the key stays "0", and such calls on one element share a signal.
  if (JS_GetCallerPosition(ctx, &code, &pc)) std::snprintf(key, sizeof key, "%zx-%x", size_t(uintptr_t(code)), pc);
  hvalue element = hvalue::adopt(element_to_js(ctx, e));
  if (JS_IsException(element.get())) throw exec_exception();
  JSAtom signals_atom = runtime::current().atoms[atom_symbol_signals];
  hvalue table = hvalue::adopt(JS_GetProperty(ctx, element.get(), signals_atom));
  if (JS_IsException(table.get())) throw exec_exception();
  if (!JS_IsObject(table.get())) {
    // Without a prototype, a lookup by key finds only what was stored here.
    table = hvalue::adopt(JS_NewObjectProto(ctx, JS_NULL));
    // The definition consumes a reference, hence the dup; the table is still used below.
    if (JS_DefinePropertyValue(ctx, element.get(), signals_atom, table.dup(ctx), JS_PROP_THROW) < 0)
      throw exec_exception();
  }
  hvalue held = hvalue::adopt(JS_GetPropertyStr(ctx, table.get(), key));
  if (signal* s = signal_of(held.get())) return tool::handle<signal>(s);
  tool::handle<signal> s = signal::create_source(initial);
  // The table now owns the Signal object, which keeps the signal alive through its holder after
  // the returned handle is gone.
  if (JS_SetPropertyStr(ctx, table.get(), key, signal_to_script(ctx, s.ptr())) < 0) throw exec_exception();
  return s;
}

}  // namespace qjs
