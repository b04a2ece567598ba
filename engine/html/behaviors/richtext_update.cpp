// The editors' script method "update": the callback gets a new transaction and its answer
// commits everything it did as one undo step (truthy) or undoes it (falsy). The callback is
// called in its own script context directly, so that an exception it throws passes on to the
// caller of "update", after the transaction was undone.
#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/richtext_transaction.h"
#include "xdomjs/modules/asset_class.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/script_proxy.h"
#include "xdomjs/runtime/xcontext.h"

namespace html::behavior {

namespace {

// Holds the element's updating state while an update runs; an inner update leaves it to the
// outer one.
class updating_state {
public:
  explicit updating_state(element* e) : e_(e), was_set_((e->box_flags & element::scripted_update) != 0) {
    e_->box_flags |= element::scripted_update;
  }
  ~updating_state() {
    if (!was_set_) e_->box_flags &= ~uint32_t(element::scripted_update);
  }
  updating_state(const updating_state&) = delete;
  updating_state& operator=(const updating_state&) = delete;

private:
  element_handle e_;
  bool was_set_;
};

qjs::script_proxy* script_function_of(const tool::value& callback) {
  if (callback.type() != tool::value::t_object || callback.units() != 4) return nullptr;
  auto* f = dynamic_cast<qjs::script_proxy*>(callback.get_object());
  return f && f->is_live() ? f : nullptr;
}

}  // namespace

tool::value run_update(view* v, richtext_ctl& editor, const tool::value& callback, const tool::value& name) {
  qjs::script_proxy* f = script_function_of(callback);
  if (!f) return {};
  element* e = editor.area_element();
  if (!v || !e) return tool::value::make_bool(false);
  tool::handle<richtext_ctl> keep(&editor);
  tool::handle<qjs::script_proxy> callee(f);
  updating_state updating(e);
  tool::handle<transact_ctx> t(new transact_ctx(v, editor, e, name.is_string() ? name.get_string() : tool::ustring()));
  JSContext* ctx = callee->engine_context();
  // The script object holds its own reference to the transaction, which outlives the update
  // only as an object that refuses every call.
  JSValue argument = qjs::asset_to_js(ctx, t.ptr());
  if (JS_IsException(argument)) {
    t->end(false);
    throw qjs::exec_exception();
  }
  JSValue result = JS_Call(ctx, callee->held(), JS_UNDEFINED, 1, &argument);
  JS_FreeValue(ctx, argument);
  qjs::xcontext(ctx).request_job_pump();
  if (JS_IsException(result)) {
    t->end(false);
    throw qjs::exec_exception();
  }
  int truthy = JS_ToBool(ctx, result);
  JS_FreeValue(ctx, result);
  t->end(truthy > 0);
  return tool::value::make_bool(truthy > 0);
}

}  // namespace html::behavior
