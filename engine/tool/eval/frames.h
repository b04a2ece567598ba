// Call frames and closures of the CSS script machine. A closure keeps the frame it was made
// in alive, so a function made inside another still sees that function's locals.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/resource.h"
#include "tool/value/value.h"

namespace tool::eval::vm {

class frame : public resource {
public:
  int32_t return_offset = 0;
  value closure;  // the closure this frame runs
  array<value> locals;
  bool captured = false;  // a closure was made over it
};

class closure : public resource {
public:
  closure(int32_t start, frame* outer) : start(start), outer(outer) {}
  int32_t start;  // offset of the function's frame instruction
  handle<frame> outer;
};

// Units of the resource values that carry closures.
constexpr uint32_t closure_units = 0xF000;

inline value make_closure_value(int32_t start, frame* outer) {
  return value::make_resource(new closure(start, outer), closure_units);
}
inline closure* as_closure(const value& v) {
  return v.type() == value::t_resource && v.units() == closure_units ? static_cast<closure*>(v.get_resource()) : nullptr;
}

}  // namespace tool::eval::vm
