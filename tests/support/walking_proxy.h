// A script object for tests of values: it stands for a plain value and walks that value's
// items as a script object enumerates its own.
#pragma once

#include <utility>

#include "tool/value/value.h"
#include "tool/value/value_items.h"
#include "xdomjs/runtime/object_proxy.h"

namespace test_support {

class walking_proxy : public qjs::object_proxy {
public:
  explicit walking_proxy(tool::value plain) : plain(std::move(plain)) {}
  tool::value get_item(const tool::value&) override { return tool::value(); }
  bool equals(const object_proxy& other) const override { return this == &other; }
  bool to_value(tool::value& out) override {
    out = plain;
    return true;
  }
  bool for_each(tool::item_callback& callback) override { return tool::for_each(plain, callback); }
  tool::value plain;
};

}  // namespace test_support
