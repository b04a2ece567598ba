/*
 * Keeps a doubly linked list of operations per script context, newest first. An operation leaves
 * it through its destructor or through let_go, whichever comes first; let_go nulls the list and
 * context pointers, so the later destructor skips both steps.
 */
#include "xdomjs/uv/pending_operation.h"

#include <utility>

#include "xdomjs/runtime/context.h"

namespace qjs::uv {

pending_operation::pending_operation(JSContext* ctx) : ctx_(JS_DupContext(ctx)) {
  if (qjs::context* owner = qjs::context::of(ctx)) {
    list_ = &owner->sys.operations;
    next_ = list_->first_;
    if (next_) next_->prev_ = this;
    list_->first_ = this;
  }
}

pending_operation::~pending_operation() {
  if (list_) {
    if (prev_) prev_->next_ = next_;
    if (next_) next_->prev_ = prev_;
    if (list_->first_ == this) list_->first_ = next_;
  }
  if (ctx_) JS_FreeContext(ctx_);
}

void pending_operation::let_go(JSRuntime* rt) {
  free_script_values(rt);
  list_ = nullptr;
  prev_ = next_ = nullptr;
  JS_FreeContext(std::exchange(ctx_, nullptr));
}

pending_operations::~pending_operations() {
  for (pending_operation* op = std::exchange(first_, nullptr); op; op = std::exchange(op->next_, nullptr)) {
    // Operations may outlive the list, so their links are cut to keep their destructors from
    // writing into it.
    op->list_ = nullptr;
    op->prev_ = nullptr;
  }
}

void pending_operations::let_go_all(JSRuntime* rt) {
  // The head is read afresh each round, since freeing script values can run finalizers that change
  // the list.
  while (pending_operation* op = first_) {
    first_ = op->next_;
    if (first_) first_->prev_ = nullptr;
    op->let_go(rt);
  }
}

}  // namespace qjs::uv
