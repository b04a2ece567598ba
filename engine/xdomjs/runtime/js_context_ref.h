// A document's hold on its script context: one reference of the engine context. Replacing or
// dropping it ends the old context's script life first.
#pragma once

struct JSContext;

namespace qjs {

class js_context_ref {
public:
  js_context_ref() = default;
  js_context_ref(const js_context_ref&) = delete;
  js_context_ref& operator=(const js_context_ref&) = delete;
  ~js_context_ref() { release(); }

  JSContext* get() const { return ctx_; }
  // Shuts the held context down (its parked elements disposed, the view's debug output
  // detached from it, its script state released), then holds ctx with a reference of its own.
  void assign(JSContext* ctx);
  void release() { assign(nullptr); }

private:
  JSContext* ctx_ = nullptr;
};

}  // namespace qjs
