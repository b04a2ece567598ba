// The native view of a script object, held by object values (type 13). The script runtime
// implements it; values read and write items, walk them, call them, read their bytes, compare
// and convert. Every operation answers its "nothing" result once the proxy is detached; the
// bodies here are those results, for proxies that offer less.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "tool/containers/array.h"
#include "tool/item_callback.h"
#include "tool/resource.h"
#include "tool/text/string.h"

namespace tool {
class value;
}

namespace qjs {

// The bytes a buffer or typed array holds, with what its elements are.
struct typed_bytes {
  tool::array<uint8_t> data;
  uint32_t element_size = 1;
  bool is_signed = false;
  bool is_float = false;
};

class object_proxy : public tool::resource {
public:
  // The object's script string conversion; empty once detached.
  virtual tool::ustring to_string() { return {}; }
  // The object's "length"; om::type_error "int expected" when it is no integer.
  virtual int32_t get_length() { return 0; }
  virtual tool::value get_item_at(uint32_t index);
  virtual bool set_item_at(uint32_t /*index*/, const tool::value& /*item*/) { return false; }
  // The item under the key's text; undefined once detached.
  virtual tool::value get_item(const tool::value& key) = 0;
  virtual bool set_item(const tool::value& /*key*/, const tool::value& /*item*/) { return false; }
  // True exactly when both refer to the same script object in the same context.
  virtual bool equals(const object_proxy& other) const = 0;
  // A copy of the bytes of an ArrayBuffer or typed array; false for anything else.
  virtual bool get_typed_bytes(typed_bytes& /*out*/) { return false; }
  bool get_bytes(tool::array<uint8_t>& out) {
    typed_bytes bytes;
    if (!get_typed_bytes(bytes)) return false;
    out = std::move(bytes.data);
    return true;
  }
  // Calls a function object; an error string when it threw, undefined for other objects.
  virtual tool::value call(const tool::value& self, size_t argc, const tool::value* argv);
  // Calls back with (index, item) for an array and (name, item) for each own enumerable
  // property of another object, until the callback answers false. False when the object
  // cannot be walked or the proxy is no longer attached.
  virtual bool for_each(tool::item_callback& /*callback*/) { return false; }
  // The plain value the object converts to; false when the proxy is no longer attached.
  virtual bool to_value(tool::value& out) = 0;
  // Lets go of the script object; the proxy answers nothing afterwards.
  virtual void release_value() {}
};

}  // namespace qjs
