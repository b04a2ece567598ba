// The entries that turn values into node handles and back, on the caller's thread: a value
// holds a node as a resource value, or as the script object of an element that a script handed
// over; a handle becomes a resource value holding its node.
#include "api/entry_frame.h"
#include "api/value_entries.h"
#include "tool/value/value.h"
#include "xdomjs/runtime/script_proxy.h"

namespace engine_api {

using tool::value;

namespace {

// The node a value holds, held; null for anything else.
tool::handle<html::node> node_in(const value& v) {
  if (v.type() == value::t_resource) {
    void* n = nullptr;
    if (!v.get_resource()->query_by_type_name(tool::chars("node.html"), &n)) return nullptr;
    return static_cast<html::node*>(n);
  }
  if (v.type() == value::t_object && v.units() == 1) {
    auto* script_object = dynamic_cast<qjs::script_proxy*>(v.get_object());
    return script_object ? script_object->wrapped_node() : nullptr;
  }
  return nullptr;
}

// The handle of the node a value holds into out: 0, or 5 with 0 stored when the value holds
// none (or, with elements_only, a node that is no element).
int32_t handle_in_value(const trovex_value* v, trovex_handle* out, bool elements_only) {
  if (!v || !out) return invalid_argument;
  *out = 0;
  tool::handle<html::node> n = node_in(as_value(v));
  if (!n || (elements_only && !n->is_element())) return failed;
  *out = handle_of(n.ptr());
  return *out ? ok : failed;
}

}  // namespace

int32_t value_element(const trovex_value* v, trovex_handle* out) { return handle_in_value(v, out, true); }

int32_t value_node(const trovex_value* v, trovex_handle* out) { return handle_in_value(v, out, false); }

int32_t value_make_handle(trovex_value* v, trovex_handle node) {
  if (!v || !node) return invalid_argument;
  tool::handle<html::node> n = resolve_node(node);
  store_value(v, n ? value::make_resource(n.ptr()) : value());
  return ok;
}

}  // namespace engine_api
