// The part of a native object through which scripts reach the object's script object. A
// resource hands it out when asked for the interface named "script_expando.tool".
#pragma once

#include "tool/text/slice.h"

struct JSContext;
struct JSValue;

namespace tool {

class script_expando_interface {
public:
  // The owner's query by type name.
  virtual bool query_by_type_name(chars name, void** out) = 0;
  // Stores the object's script object for the context in out, with a reference added; false
  // when there is none.
  virtual bool get_script_object(JSContext* context, JSValue* out) = 0;

protected:
  ~script_expando_interface() = default;
};

}  // namespace tool
