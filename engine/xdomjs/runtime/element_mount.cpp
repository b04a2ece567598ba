// The lifecycle calls of elements' script objects: componentDidMount after a class instance is
// made (true) or after the reactor rendered the element (false); componentWillUnmount when the
// element goes or its class is replaced, which also drops the window listeners added for it.
#include "html/view/subscription.h"
#include "xdomjs/runtime/style_declared.h"
#include "xdomjs/runtime/xview.h"

namespace qjs {

void xview::on_element_mount(context& c, html::element* e, bool flag) {
  JSContext* ctx = c.engine_context();
  hvalue obj = hvalue::adopt(held_script_object(ctx, e));
  if (!obj.is_object()) return;
  html::element_handle hold(e);
  tool::handle<html::document> document(c.get_document());
  run_reported(c, [&] {
    hvalue mount = hvalue::adopt(JS_GetPropertyStr(ctx, obj.get(), "componentDidMount"));
    if (JS_IsException(mount.get())) throw exec_exception();
    // Called whenever present: a value that is no function is a reported error.
    if (JS_IsUndefined(mount.get())) return;
    JSValue argv[] = {JS_NewBool(ctx, flag)};
    call_or_throw(c, mount.get(), obj.get(), 1, argv);
  });
  update_script_flags(c, e);
}

void xview::on_element_unmount(context& c, html::element* e) {
  drop_window_listeners_of(e);
  JSContext* ctx = c.engine_context();
  hvalue obj = hvalue::adopt(held_script_object(ctx, e));
  if (!obj.is_object()) return;
  html::element_handle hold(e);
  run_reported(c, [&] {
    hvalue unmount = hvalue::adopt(JS_GetPropertyStr(ctx, obj.get(), "componentWillUnmount"));
    if (JS_IsException(unmount.get())) throw exec_exception();
    if (unmount.is_function(ctx)) call_or_throw(c, unmount.get(), obj.get(), 0, nullptr);
  });
  update_script_flags(c, e);
}

void xview::drop_window_listeners_of(html::element* e) {
  if (!e->has_script_flag(html::script_flag::window_listeners)) return;
  html::remove_subscriptions_for(*this, e);
  e->script_flags &= uint16_t(~html::script_flag::window_listeners);
}

}  // namespace qjs
