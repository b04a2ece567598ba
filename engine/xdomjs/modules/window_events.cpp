// The Window members of window-level events: listeners on the view ("addEventListener", "on",
// "off"), custom events dispatched or posted to one window, and the statics "post" (a function
// for later, or an event for every window) and "send" (an event to every window until one
// handles it). Only custom events of the behavior group go out through these.
#include "html/view/event_behavior.h"
#include "html/view/view_registry.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/dom/dispatch_nesting.h"
#include "xdomjs/dom/event_object.h"
#include "xdomjs/dom/listener_args.h"
#include "xdomjs/modules/window_members.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/post_function.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/runtime/xview.h"

namespace qjs::window_member {
namespace {

xview& script_view(JSValueConst self) {
  auto* v = dynamic_cast<xview*>(window_of(self));
  if (!v) throw om::type_error("Window was deleted");
  return *v;
}

html::event& event_of(JSValueConst v) {
  html::event* e = unwrap_event(v);
  if (!e) throw om::type_error("Event was deleted");
  return *e;
}

// The custom event, or null for one of another group.
html::event_behavior* custom(html::event& e) {
  return e.get_group() == html::event_group::behavior ? static_cast<html::event_behavior*>(&e) : nullptr;
}

void listen_on_window(JSContext* ctx, xview& v, JSValueConst handler, JSValueConst names, uint64_t options) {
  context* c = context::of(ctx);
  if (!c) throw om::type_error("Window was deleted");
  tool::ustring text = js_to_wstring(ctx, names);
  v.add_window_listeners(*c, js_to_value(ctx, handler), text.to_slice(), tool::wchars(), options);
}

JSValue window_itself(JSContext* ctx, JSValueConst self) { return JS_DupValue(ctx, self); }

}  // namespace

JSValue add_event_listener(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  xview& v = script_view(self);
  JSValueConst handler = arg_at(argc, argv, 1);
  if (!is_event_handler(ctx, handler)) refuse_handler(ctx, handler, "");
  uint64_t options = argc > 2 ? listener_options(ctx, argv[2]) : 0;
  listen_on_window(ctx, v, handler, arg_at(argc, argv, 0), options);
  return window_itself(ctx, self);
}

JSValue on(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  xview& v = script_view(self);
  JSValueConst handler = arg_at(argc, argv, 1);
  if (!JS_IsFunction(ctx, handler)) {
    tool::string text = js_to_string(ctx, handler);
    throw om::type_error(std::string(text.c_str()) + " is not a function");
  }
  listen_on_window(ctx, v, handler, arg_at(argc, argv, 0), 0);
  return window_itself(ctx, self);
}

JSValue off(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  xview& v = script_view(self);
  JSValueConst what = arg_at(argc, argv, 0);
  if (is_event_handler(ctx, what)) {
    html::remove_subscriptions_where(v, [&](const html::subscription& s) { return same_handler(s, what); });
  } else {
    tool::ustring name = js_to_wstring(ctx, what);
    html::remove_subscriptions(v, name.to_slice());
  }
  return window_itself(ctx, self);
}

// True when the event was neither handled nor had its default prevented.
JSValue dispatch_event(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::view> v(window_of(self));
  html::event& e = event_of(arg_at(argc, argv, 0));
  tool::handle<html::event> hold(&e);
  html::event_behavior* b = custom(e);
  if (!b) return JS_FALSE;
  b->target = nullptr;
  if (argc > 1 && JS_ToBool(ctx, argv[1]) > 0) {
    v->post_event(*b, false);
    return JS_TRUE;
  }
  {
    dispatch_nesting nesting(*v);
    v->send_event(*b);
  }
  return JS_NewBool(ctx, !(b->code & (html::event::handled | html::event::not_available)));
}

JSValue post_event(JSContext*, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::view> v(window_of(self));
  html::event_behavior* b = custom(event_of(arg_at(argc, argv, 0)));
  if (!b) return JS_FALSE;
  b->target = nullptr;
  v->post_event(*b, false);
  return JS_TRUE;
}

// A function waits in the calling document's view and runs with the document as this; an event
// goes to every window's queue.
JSValue post_to_all_windows(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  JSValueConst what = arg_at(argc, argv, 0);
  if (JS_IsFunction(ctx, what)) {
    xcontext xc(ctx);
    html::view* v = xc.get_view();
    if (!v || !xc.get_document()) return JS_FALSE;
    bool avoid_duplicates = argc > 1 && JS_ToBool(ctx, argv[1]) > 0;
    html::event_behavior call(xc.get_document(), 0);
    call.set_data(js_to_value(ctx, what));
    post_function_to_view(*v, call, avoid_duplicates ? strictly_equal_function : nullptr);
    return JS_TRUE;
  }
  html::event_behavior* b = custom(event_of(what));
  if (!b) return JS_FALSE;
  tool::handle<html::event> hold(b);
  b->target = nullptr;
  html::post_event_to_all_views(*b, false);
  return JS_TRUE;
}

JSValue send_to_all_windows(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  html::event_behavior* b = custom(event_of(arg_at(argc, argv, 0)));
  if (!b) return JS_FALSE;
  tool::handle<html::event> hold(b);
  return JS_NewBool(ctx, html::send_event_to_all_views(*b));
}

}  // namespace qjs::window_member
