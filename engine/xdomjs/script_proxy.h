// The object value that stands for a script array, function, byte buffer or plain object in
// native code: it keeps the script value and its engine context alive and reads the value on
// the context's thread. Once released it answers nothing.
#pragma once

#include "quickjs.h"
#include "xdomjs/hvalue.h"
#include "xdomjs/object_proxy.h"

namespace qjs {

class script_proxy final : public object_proxy {
public:
  script_proxy(JSContext* ctx, JSValueConst v);
  ~script_proxy() override;

  tool::value get_item(const tool::value& key) override;
  bool equals(const object_proxy& other) const override;
  // A deep copy into plain values; a cycle, or nesting beyond max_copy_depth, throws a
  // RangeError into the context and answers false.
  bool to_value(tool::value& out) override;
  bool for_each(tool::item_callback& callback) override;
  void release_value();

  JSContext* context() const { return ctx_; }
  const hvalue& held() const { return value_; }

  static constexpr int max_copy_depth = 256;

private:
  JSContext* ctx_;
  hvalue value_;
};

}  // namespace qjs
