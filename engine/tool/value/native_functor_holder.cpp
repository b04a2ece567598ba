// A functor holder answers to its own type names and to the script-expando interface; its script
// object comes from the function the script runtime installed.
#include "tool/value/native_functor_holder.h"

namespace tool {

bool native_functor_holder::query_by_type_name(chars name, void** out) {
  if (name == chars("tool.native_functor_holder") || name == chars("native_functor_holder.tool")) {
    *out = this;
    return true;
  }
  if (name == chars("script_expando.tool")) {
    *out = static_cast<script_expando_interface*>(this);
    return true;
  }
  return false;
}

bool native_functor_holder::get_script_object(JSContext* context, JSValue* out) {
  return make_script_function && make_script_function(context, this, out);
}

}  // namespace tool
