// The object value that stands for a script array, function, byte buffer or plain object in
// native code. It keeps the script value and its engine context alive, and every operation
// that touches script state runs on the thread of the context's view (directly there, else
// queued with the caller waiting); a context without a view is served on its own thread only.
// Once released, or when its view is gone, it answers nothing.
#pragma once

#include <utility>

#include "quickjs.h"
#include "tool/resource.h"
#include "xdomjs/runtime/object_proxy.h"

namespace html {
class node;
}

namespace qjs {

class script_proxy final : public object_proxy {
public:
  // Joins the proxy list of the context that owns ctx.
  script_proxy(JSContext* ctx, JSValueConst v);
  ~script_proxy() override;

  tool::ustring to_string() override;
  int32_t get_length() override;
  tool::value get_item_at(uint32_t index) override;
  bool set_item_at(uint32_t index, const tool::value& item) override;
  tool::value get_item(const tool::value& key) override;
  bool set_item(const tool::value& key, const tool::value& item) override;
  bool equals(const object_proxy& other) const override;
  bool get_typed_bytes(typed_bytes& out) override;
  tool::value call(const tool::value& self, size_t argc, const tool::value* argv) override;
  bool for_each(tool::item_callback& callback) override;
  // A deep copy into plain values; a cycle, or nesting too deep (nested_too_deeply), throws a
  // RangeError into the context and answers false.
  bool to_value(tool::value& out) override;
  void release_value() override;
  // The node the script object stands for, held; null for other objects and once released.
  tool::handle<html::node> wrapped_node();

  JSContext* engine_context() const { return ctx_; }
  // The script value for the context's own thread; undefined once released.
  JSValueConst held() const { return value_; }
  bool is_live() const { return !JS_IsUndefined(value_); }
  // Hands the value over to the caller, who frees it on the context's thread; the proxy
  // answers nothing afterwards.
  JSValue take_value() {
    JSValue v = value_;
    value_ = JS_UNDEFINED;
    return v;
  }
  // Hands the reference of the engine context over to the caller (the context ending its script
  // life, so that script objects holding this proxy through native data do not keep the context);
  // the proxy answers nothing afterwards.
  JSContext* take_context() { return std::exchange(ctx_, nullptr); }

  static constexpr int max_copy_depth = 256;
  // Whether a walk that recurses per level of script data stops at this depth: past the bound,
  // or with the thread's stack running low.
  static bool nested_too_deeply(size_t depth);

  // The links of the owning context's proxy list.
  script_proxy* list_prev = nullptr;
  script_proxy* list_next = nullptr;

private:
  // Runs work on the context's thread and answers its result, or nothing when it cannot run.
  template <class R, class F>
  R on_script_thread(R nothing, F&& work);
  void drop_value();

  JSContext* ctx_;
  JSValue value_;
};

}  // namespace qjs
