// Events and commands sent from an element: dispatched now through the view, posted for the
// view's next idle pass, or a function posted to run with the element as this. Nested dispatches
// are bounded, so that handlers sending events to each other end with an error.
#include "html/view/event_behavior.h"
#include "html/view/event_command.h"
#include "html/view/posted_event.h"
#include "html/view/view.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/dom/dispatch_nesting.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/dom/event_object.h"
#include "xdomjs/runtime/post_function.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::element_member {
namespace {

constexpr int activation_code = 146;
constexpr int synthesized_reason = 255;

html::event* event_arg(JSValueConst v) { return unwrap_event(v); }

bool is_behavior(const html::event& e) { return e.get_group() == html::event_group::behavior; }

// Queues a copy of a behavior event aimed at the element (and, when asked, coming from it).
bool post_from(html::view* v, html::element* e, html::event& ev, bool as_source) {
  if (!v || !is_behavior(ev)) return false;
  ev.target = e;
  if (as_source) ev.set_source(e);
  v->post_event(static_cast<html::event_behavior&>(ev), false);
  return false;
}

bool dispatch_now(html::view& v, html::element* e, html::event& ev) {
  dispatch_nesting nesting(v);
  html::element_handle hold(e);
  switch (ev.get_group()) {
    case html::event_group::mouse: return !v.send_mouse_event(e, ev);
    case html::event_group::key: return !e->handle_key_default(&v, ev);
    case html::event_group::behavior:
      ev.target = e;
      return v.send_event(ev);
    default: return false;
  }
}

bool send_behavior(html::view* v, html::element* e, int code) {
  html::event_behavior ev(e, code);
  ev.set_source(e);
  ev.set_reason(synthesized_reason);
  return v && v->send_event(ev);
}

}  // namespace

JSValue dispatch_event(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  bool posting = argc > 1 && JS_ToBool(ctx, argv[1]) > 0;
  html::event* ev = argc > 0 ? event_arg(argv[0]) : nullptr;
  html::element* e = element_this(ctx, self);
  html::view* v = xcontext(ctx).get_view();
  if (!ev || !v) return JS_FALSE;
  tool::handle<html::event> hold(ev);
  if (posting) return JS_NewBool(ctx, post_from(v, e, *ev, false));
  return JS_NewBool(ctx, dispatch_now(*v, e, *ev));
}

JSValue post_event(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::event* ev = argc > 0 ? event_arg(argv[0]) : nullptr;
  html::element* e = element_this(ctx, self);
  if (ev) post_from(xcontext(ctx).get_view(), e, *ev, true);
  return JS_FALSE;
}

// A function runs later with the element as this: once by default, so that a second post of
// the same function body before the first ran queues nothing.
JSValue post(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  bool once = !(argc > 1 && !JS_IsUndefined(argv[1]) && JS_ToBool(ctx, argv[1]) <= 0);
  JSValueConst what = arg_at(argc, argv, 0);
  html::element* e = element_this(ctx, self);
  if (!JS_IsFunction(ctx, what)) {
    html::event* ev = event_arg(what);
    post_from(xcontext(ctx).get_view(), e, *ev, true);
    return JS_FALSE;
  }
  html::view* v = xcontext(ctx).get_view();
  if (!v) return JS_TRUE;
  html::event_behavior call(e, 0);
  call.set_data(js_to_value(ctx, what));
  post_function_to_view(*v, call, once ? same_compiled_code : nullptr);
  return JS_TRUE;
}

JSValue click(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  html::element_handle e(element_this(ctx, self));
  html::view* v = xcontext(ctx).get_view();
  if (send_behavior(v, e.ptr(), activation_code)) return JS_TRUE;
  return JS_NewBool(ctx, send_behavior(v, e.ptr(), 0));
}

JSValue query_command(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::value value = js_to_value(ctx, arg_at(argc, argv, 1));
  tool::ustring name = js_to_wstring(ctx, arg_at(argc, argv, 0));
  html::element_handle e(element_this(ctx, self));
  html::view* v = xcontext(ctx).get_view();
  if (!v || !v->query_command(e.ptr(), e.ptr(), name.to_slice(), value)) return JS_UNDEFINED;
  return value_to_js(ctx, std::move(value));
}

JSValue exec_command(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  bool marked = argc > 2 && JS_ToBool(ctx, argv[2]) > 0;
  tool::value value = js_to_value(ctx, arg_at(argc, argv, 1));
  tool::ustring name = argc > 0 ? js_to_wstring(ctx, argv[0]) : tool::ustring();
  html::element_handle e(element_this(ctx, self));
  html::view* v = xcontext(ctx).get_view();
  if (name.is_empty() || !v) return JS_UNDEFINED;
  e->ensure_layout(v);
  uint32_t before = e->internal_flags & html::flag::exec_command_marker;
  if (marked) e->internal_flags |= html::flag::exec_command_marker;
  bool ran = v->check_and_exec_command(e.ptr(), e.ptr(), name.to_slice(), value);
  e->internal_flags = (e->internal_flags & ~uint32_t(html::flag::exec_command_marker)) | before;
  return JS_NewBool(ctx, ran);
}

}  // namespace qjs::element_member
