// Members of native assets as values: what native code and the C interface get when they look
// up a member of an asset value by name. Properties become plain values; methods become
// callable holders that keep the asset alive.
#pragma once

#include "api/passport.h"
#include "tool/value/native_functor_holder.h"
#include "tool/value/value.h"

namespace tool {

// One method of one asset, callable from native code and from scripts.
class asset_method_holder final : public native_functor_holder {
public:
  asset_method_holder(trovex::om::iasset* asset, trovex::om::method_function function);
  ~asset_method_holder() override;

  // The method's output, undefined when it leaves none.
  value call(size_t argc, const value* argv) override;

private:
  trovex::om::iasset* asset_;  // one reference
  trovex::om::method_function function_;
};

// The member of the asset named by a UTF-8 name: a method as a resource value holding an
// asset_method_holder, a property as its value, a name the class does not list through the
// class's fallback getter; undefined for every miss. A name that is both a method and a
// property is the method.
value asset_member(trovex::om::iasset* asset, const char* name);

}  // namespace tool
