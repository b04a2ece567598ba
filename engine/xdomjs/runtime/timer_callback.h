// The script function of a script timer, held in the view's timer record: releasing the record
// releases the function. One is made and freed for every timer, hence the pooled blocks.
#pragma once

#include "tool/memory.h"
#include "tool/resource.h"
#include "xdomjs/runtime/hvalue.h"

namespace qjs {

class timer_callback : public tool::resource, public tool::memory::pooled_object {
public:
  explicit timer_callback(hvalue fn) : function(std::move(fn)) {}
  tool::chars get_type_name() const override { return tool::chars("xdom.timer_callback"); }
  static const void* type_id() {
    static const char id = 0;
    return &id;
  }
  const void* get_type_id() const override { return type_id(); }
  bool is_of_type(const void* id) const override { return id == type_id(); }

  // The script function of the timer record, or null when the record holds none; asked for
  // every timer that fires.
  static timer_callback* of(const tool::handle<tool::resource>& extra) {
    return extra && extra->is_of_type(type_id()) ? static_cast<timer_callback*>(extra.ptr()) : nullptr;
  }

  hvalue function;
};

}  // namespace qjs
