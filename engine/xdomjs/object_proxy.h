// The native view of a script object, held by object values (type 13). The script runtime
// implements it; values only look items up, walk them, compare and convert.
#pragma once

#include "tool/item_callback.h"
#include "tool/resource.h"

namespace tool {
class value;
}

namespace qjs {

class object_proxy : public tool::resource {
public:
  // The item under key, looked up on the script context's thread; undefined once the proxy is
  // no longer attached to its object.
  virtual tool::value get_item(const tool::value& key) = 0;
  // True exactly when both refer to the same script object in the same context.
  virtual bool equals(const object_proxy& other) const = 0;
  // The plain value the object converts to; false when the proxy is no longer attached.
  virtual bool to_value(tool::value& out) = 0;
  // Calls back with (index, item) for an array and (name, item) for each own enumerable
  // property of another object, until the callback answers false. False when the object
  // cannot be walked or the proxy is no longer attached.
  virtual bool for_each(tool::item_callback& /*callback*/) { return false; }
};

}  // namespace qjs
