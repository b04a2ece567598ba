// A native callable that scripts see as a function: a resource value holding it reaches
// scripts through its script-expando part, whose script object calls the holder.
#pragma once

#include <cstddef>

#include "tool/resource.h"
#include "tool/script_expando.h"

namespace tool {

class native_functor_holder : public resource_x<native_functor_holder>, public script_expando_interface {
public:
  // Makes the script function object that calls the holder and holds one reference to it.
  // The script runtime sets it; until then holders have no script object.
  using script_function_maker = bool (*)(JSContext* context, native_functor_holder* holder, JSValue* out);
  static inline script_function_maker make_script_function = nullptr;

  chars get_type_name() const override { return chars("tool.native_functor_holder"); }
  // Answers "tool.native_functor_holder" and "native_functor_holder.tool" with the holder and
  // "script_expando.tool" with its script-expando part; the part forwards here too.
  bool query_by_type_name(chars name, void** out) override;
  bool get_script_object(JSContext* context, JSValue* out) override;

  virtual value call(size_t argc, const value* argv) = 0;
};

}  // namespace tool
