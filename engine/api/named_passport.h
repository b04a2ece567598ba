// A passport described by names: a native class keeps one static description and a record per
// thread, whose atoms are interned in the calling thread's script runtime and interned again
// whenever that thread installed a new atom table.
#pragma once

#include <cstdint>
#include <span>

#include "api/passport.h"
#include "tool/containers/array.h"

namespace trovex::om {

struct named_method {
  const char* name;
  uintptr_t parameter_count;
  method_function function;
};

struct named_property {
  const char* name;
  property_getter getter;
  property_setter setter;  // null for a read-only property
};

// Indexed access: reading and writing items by key, and the step of iterating over them.
struct named_items {
  generic_getter get = nullptr;
  generic_setter set = nullptr;
  iteration_step next = nullptr;
};

class named_passport {
public:
  named_passport(const char* name, std::span<const named_method> methods, std::span<const named_property> properties,
                 named_items items = {})
      : name_(name), methods_(methods), properties_(properties), items_(items) {}

  // The record with the atoms of the calling thread's current table.
  passport* current();

private:
  const char* name_;
  std::span<const named_method> methods_;
  std::span<const named_property> properties_;
  named_items items_;
  tool::array<method_def> method_defs_;
  tool::array<property_def> property_defs_;
  passport record_{};
  bool built_ = false;
  uint32_t generation_ = 0;
};

}  // namespace trovex::om
