// The script function of a script timer, held in the view's timer record: releasing the record
// releases the function.
#pragma once

#include "tool/resource.h"
#include "xdomjs/hvalue.h"

namespace qjs {

class timer_callback : public tool::resource {
public:
  explicit timer_callback(hvalue fn) : function(std::move(fn)) {}
  tool::chars get_type_name() const override { return tool::chars("xdom.timer_callback"); }

  // The script function of the timer record, or null when the record holds none.
  static timer_callback* of(const tool::handle<tool::resource>& extra) {
    return dynamic_cast<timer_callback*>(extra.ptr());
  }

  hvalue function;
};

}  // namespace qjs
