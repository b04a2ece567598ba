// The scriptable-object interface of native objects that values carry as functors (type 14).
// Its base is virtual so that classes mixing several interfaces share one reference count;
// a value counts the object through that base.
//
// The operations are what the CSS script machine asks of an environment or of an object a
// script holds. Each answers true when it handled the request; the base handles nothing.
#pragma once

#include <cstddef>

#include "tool/resource.h"
#include "tool/text/slice.h"

namespace tool {

class value;

class object : public virtual resource {
public:
  // Receives the items of an enumeration; answers false to stop it.
  class enum_callback {
  public:
    virtual bool on_item(const value& item) = 0;

  protected:
    ~enum_callback() = default;
  };

  ~object() override = default;

  virtual bool get_global(wchars /*name*/, value& /*out*/) { return false; }
  virtual bool get_variable(wchars /*name*/, value& /*out*/) { return false; }
  virtual bool get_attribute(wchars /*name*/, value& /*out*/) { return false; }
  virtual bool set_attribute(wchars /*name*/, const value& /*v*/) { return false; }
  virtual bool get_property(wchars /*name*/, value& /*out*/) { return false; }
  virtual bool set_property(wchars /*name*/, const value& /*v*/) { return false; }
  virtual bool get_state(wchars /*name*/, value& /*out*/) { return false; }
  virtual bool set_state(wchars /*name*/, const value& /*v*/) { return false; }
  virtual bool call_method(wchars /*name*/, size_t /*argc*/, const value* /*argv*/, value& /*out*/) { return false; }
  // A length-like value as whole device pixels.
  virtual bool to_pixels(const value& /*v*/, int& /*out*/) { return false; }
  virtual void enumerate(enum_callback& /*callback*/) {}
  virtual bool is_true() { return true; }
};

}  // namespace tool
