// Events at the window: first its listeners, newest first, then the methods of the Window
// object's classes named "on <event>" or "on <event> at <selector>".
#include <algorithm>
#include <vector>

#include "html/dom/document.h"
#include "html/view/subscription.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/dom/event_object.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/script_proxy.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/window_method_list.h"
#include "xdomjs/modules/window_object.h"
#include "xdomjs/runtime/xview.h"

namespace qjs {
namespace {

// Calls a listener's function, or the "handleEvent" of its object, with the event; whether it
// answered exactly true. An exception stays pending.
bool call_handler(JSContext* ctx, JSValueConst handler, JSValueConst self, JSValueConst event, bool& threw) {
  hvalue fn(handler);
  if (!JS_IsFunction(ctx, handler)) {
    self = handler;
    fn = hvalue::adopt(JS_GetPropertyStr(ctx, handler, "handleEvent"));
  }
  JSValue argv[] = {JS_DupValue(ctx, event)};
  hvalue result = hvalue::adopt(JS_Call(ctx, fn.get(), self, 1, argv));
  JS_FreeValue(ctx, argv[0]);
  threw = JS_IsException(result.get());
  return JS_IsBool(result.get()) && JS_ToBool(ctx, result.get());
}

void report(JSContext* ctx) {
  if (context* c = context::of(ctx)) c->report_exception();
}

// Whether one of the prototypes walked before defines the name: its nearest definition was
// called there already.
bool defined_before(JSContext* ctx, const std::vector<hvalue>& walked, JSAtom name) {
  for (const hvalue& p : walked)
    if (JS_GetOwnProperty(ctx, nullptr, p.get(), name) > 0) return true;
  return false;
}

}  // namespace

// The element a listener of the window's list was added for: the only objects that list's
// records are added for are elements (add_window_listeners, the reactor's window-on handlers).
JSValue xview::listener_this(JSContext* ctx, const html::subscription& s) {
  tool::weakable* added_for = s.weak_slot.ptr();
  return added_for ? element_to_js(ctx, static_cast<html::element*>(added_for)) : window_to_js(ctx, this);
}

bool xview::deliver_window_event(html::event& ev) {
  if (call_window_listeners(ev)) return true;
  return call_window_methods(ev);
}

// The index is clamped at every step, so a listener that removes others visits none twice. An
// exception ends the walk, and the listener that threw stays.
bool xview::call_window_listeners(html::event& ev) {
  auto& list = listeners();
  bool consumed = false;
  for (size_t i = list.length(); i > 0;) {
    i = std::min(i, list.length());
    if (i-- == 0) break;
    tool::handle<html::subscription> s(dynamic_cast<html::subscription*>(list[i].ptr()));
    auto* proxy = s && s->handler.type() == tool::value::t_object ? dynamic_cast<script_proxy*>(s->handler.get_object())
                                                                  : nullptr;
    if (!proxy || !proxy->is_live()) continue;
    html::element_handle current;
    if (!ev.find_subscriber_target(*s, current, nullptr)) continue;
    JSContext* ctx = proxy->engine_context();
    tool::handle<context> keep(context::of(ctx));
    bool before = ev.is_handled();
    hvalue self = hvalue::adopt(listener_this(ctx, *s));
    hvalue event = hvalue::adopt(make_event_object(ctx, ev));
    bool threw = false;
    if (call_handler(ctx, proxy->held(), self.get(), event.get(), threw)) ev.code |= html::event::handled;
    if (threw) {
      report(ctx);
      break;
    }
    if (!before && ev.is_handled()) consumed = true;
    if (s->once)
      for (size_t k = list.length(); k-- > 0;)
        if (list[k].ptr() == s.ptr()) {
          list.remove(k);
          break;
        }
  }
  return consumed;
}

// Each class of the Window object, nearest first, up to the Element or Document class: its own
// methods named for the event, each called once for the nearest definition of its name.
bool xview::call_window_methods(html::event& ev) {
  html::document* d = get_document();
  context* c = context_of(d);
  if (!window_object.get() || !c) return false;
  tool::handle<context> keep(c);
  JSContext* ctx = c->engine_context();
  hvalue self = hvalue::adopt(window_to_js(ctx, this));
  hvalue element_proto = hvalue::adopt(JS_GetClassProto(ctx, class_id_of(dom_class::element)));
  hvalue document_proto = hvalue::adopt(JS_GetClassProto(ctx, class_id_of(dom_class::document)));
  std::vector<hvalue> walked;
  bool handled = false;
  for (hvalue proto = hvalue::adopt(JS_GetPrototype(ctx, self.get())); proto.is_object();) {
    if (proto.same(element_proto) || proto.same(document_proto)) break;
    tool::handle<window_method_list::method_set> set = c->window_methods.at(ctx, walked.size(), proto.get());
    if (!set) {
      report(ctx);
      break;
    }
    for (const window_method_list::method& m : set->methods) {
      if (defined_before(ctx, walked, m.name.id())) continue;
      html::element_handle current;
      if (!ev.find_subscriber_target(*m.pattern, current, nullptr)) continue;
      hvalue method = hvalue::adopt(JS_GetProperty(ctx, proto.get(), m.name.id()));
      hvalue event = hvalue::adopt(make_event_object(ctx, ev));
      JSValue argv[] = {event.get()};
      hvalue result = hvalue::adopt(JS_Call(ctx, method.get(), self.get(), 1, argv));
      if (JS_IsException(result.get())) {
        report(ctx);
        break;
      }
      if (JS_IsBool(result.get()) && JS_ToBool(ctx, result.get())) ev.code |= html::event::handled;
      handled = ev.is_handled();
      if (handled) break;
    }
    walked.push_back(proto);
    proto = hvalue::adopt(JS_GetPrototype(ctx, proto.get()));
  }
  return handled;
}

}  // namespace qjs
