// The value entries that make and call callables: host-callables and script functions.
#include "api/host_callable.h"
#include "api/value_entries.h"
#include "xdomjs/runtime/object_proxy.h"

namespace engine_api {

using tool::value;

// The callback writes its result straight into this local through the record view, so one that
// writes nothing, or a holder without a callback, hands back the default value.
value ext_native_functor_holder::call(size_t argc, const value* argv) {
  value result;
  if (invoke_)
    invoke_(tag_, uint32_t(argc), reinterpret_cast<const trovex_value*>(argv), reinterpret_cast<trovex_value*>(&result));
  return result;
}

tool::native_functor_holder* callable_holder(const value& v) {
  tool::resource* r = v.type() == value::t_resource ? v.get_resource() : nullptr;
  void* holder = nullptr;
  return r && r->query_by_type_name(tool::chars("tool.native_functor_holder"), &holder)
             ? static_cast<tool::native_functor_holder*>(holder)
             : nullptr;
}

// A script object gets self and the arguments; a host callable gets the arguments only, and self
// is dropped.
int32_t value_call(const trovex_value* function, const trovex_value* self, uint32_t argc, const trovex_value* argv,
                   trovex_value* out) {
  // A null argv passes only with an argc of 0.
  if (!function || !self || !out || (argc && !argv)) return value_missing;
  const value& f = as_value(function);
  if (qjs::object_proxy* object = f.get_object()) {
    store_value(out, object->call(as_value(self), argc, as_values(argv)));
    return value_ok;
  }
  if (tool::native_functor_holder* holder = callable_holder(f)) {
    // Held through the call: the callee may free the record that named it.
    tool::handle<tool::native_functor_holder> held(holder);
    // The call finishes before store_value releases what out held, so out may be the function's
    // own record or one of the arguments.
    store_value(out, holder->call(argc, as_values(argv)));
    return value_ok;
  }
  return value_wrong_kind;
}

// The old content of v is released, so v must be a valid record, not raw memory. A null release is
// accepted here, a null invoke is not.
int32_t value_make_host_callable(trovex_value* v, trovex_host_invoke invoke, trovex_host_release release, void* tag) {
  if (!v || !invoke) return value_missing;
  store_value(v, value::make_resource(new ext_native_functor_holder(invoke, release, tag)));
  return value_ok;
}

int32_t value_is_host_callable(const trovex_value* v) { return v && callable_holder(as_value(v)) ? 1 : 0; }

}  // namespace engine_api
