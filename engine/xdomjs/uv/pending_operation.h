// An operation of the "@sys" module in flight outside the script heap (a libuv request, a
// thread-pool job) holds script values: its promise, the object it works for, a reference of
// its engine context. It is listed with the script context that owns that engine context, and
// a context that ends its script life first has each operation let go of them there and then,
// so that the completion, whenever it comes, finds no context and frees only what is native.
#pragma once

#include "quickjs.h"

namespace qjs::uv {

class pending_operations;

class pending_operation {
public:
  pending_operation(const pending_operation&) = delete;
  pending_operation& operator=(const pending_operation&) = delete;

  // The engine context to settle in; null once its context ended its script life.
  JSContext* engine_context() const { return ctx_; }

protected:
  // Holds a reference of the engine context and joins the list of its script context (an
  // engine context that none owns keeps no list).
  explicit pending_operation(JSContext* ctx);
  // Leaves the list and lets go of the engine context; the script values are gone already.
  virtual ~pending_operation();
  // Lets go of every script value the operation holds, through the runtime.
  virtual void free_script_values(JSRuntime* rt) = 0;

private:
  friend class pending_operations;
  void let_go(JSRuntime* rt);

  JSContext* ctx_;
  pending_operations* list_ = nullptr;
  pending_operation* prev_ = nullptr;
  pending_operation* next_ = nullptr;
};

// The operations of one script context, which it has let go when it ends its script life.
class pending_operations {
public:
  pending_operations() = default;
  pending_operations(const pending_operations&) = delete;
  pending_operations& operator=(const pending_operations&) = delete;
  ~pending_operations();

  void let_go_all(JSRuntime* rt);

private:
  friend class pending_operation;
  pending_operation* first_ = nullptr;
};

}  // namespace qjs::uv
