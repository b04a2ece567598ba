// The passport: the static record through which a native asset describes its class to scripts
// and to native callers, in the layout of the engine's C interface (pointer-sized words).
// Members are named by atoms of the script runtime (engine_api::atom_intern).
#pragma once

#include <cstdint>

namespace tool {
class value;
}

namespace trovex::om {

class iasset;

using property_getter = bool (*)(iasset* asset, tool::value* out);
// The value may be replaced by an error value (tool::value::make_error) when the setter fails.
using property_setter = bool (*)(iasset* asset, tool::value* value);
using method_function = bool (*)(iasset* asset, uintptr_t argc, const tool::value* argv, tool::value* out);
using generic_getter = bool (*)(iasset* asset, const tool::value* key, tool::value* out);
using generic_setter = bool (*)(iasset* asset, const tool::value* key, const tool::value* value);
using iteration_step = bool (*)(iasset* asset, tool::value* position, tool::value* out);
// Answers whether it knows the atom, with the member's index: a property when kind is 0,
// else a method.
using member_lookup = bool (*)(iasset* asset, uint64_t atom, uintptr_t* index, uintptr_t* kind);

struct property_def {
  enum kind_code : uintptr_t { accessor = 0, int32_constant = 1, int64_constant = 2, double_constant = 3, text_constant = 4 };
  uintptr_t kind;
  uint64_t atom;
  union {
    property_getter getter;  // accessors
    int32_t int32_value;
    int64_t int64_value;
    double double_value;
    const char* text;  // UTF-8
  };
  property_setter setter;  // accessors only; null for a read-only property
};

struct method_def {
  uintptr_t reserved;
  uint64_t atom;
  uintptr_t parameter_count;
  method_function function;
};

struct passport {
  enum flag : uintptr_t { tolerates_undeclared = 1, uses_lookup = 2 };
  uintptr_t flags;
  uint64_t name;  // the atom of the class name
  const property_def* properties;
  uintptr_t property_count;
  const method_def* methods;
  uintptr_t method_count;
  generic_getter get;
  generic_setter set;
  iteration_step next;
  uintptr_t reserved[2];
  member_lookup lookup;
};

static_assert(sizeof(property_def) == 4 * sizeof(void*) && sizeof(method_def) == 4 * sizeof(void*));
static_assert(sizeof(passport) == 12 * sizeof(void*));

}  // namespace trovex::om
