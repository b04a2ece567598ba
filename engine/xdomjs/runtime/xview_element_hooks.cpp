// Element sizes, visibility and values through the element's script object: its handlers hear
// size and visibility changes, and a "value" its class defines is the element's value.
#include "html/dom/document.h"
#include "html/view/event_behavior.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xview.h"

namespace qjs {
namespace {

// The context of the element's document, when the element has a script object there.
context* scripted_context(html::element* e) {
  if (!e || !e->script().get()) return nullptr;
  html::document* d = e->is_document() ? static_cast<html::document*>(e) : e->get_owner_document();
  return context_of(d);
}

// The element's script object when it or its script classes define "value"; else empty. The
// Element class's own "value" reads the controls, so the walk stops at the element's class.
hvalue value_owner(context* c, html::element* e) {
  JSContext* ctx = c->engine_context();
  hvalue self = hvalue::adopt(element_to_js(ctx, e));
  hvalue class_proto = hvalue::adopt(JS_GetClassProto(ctx, JS_GetClassID(self.get())));
  JSAtom name = JS_NewAtom(ctx, "value");
  bool defined = false;
  for (hvalue at = self; !defined && at.is_object() && !at.same(class_proto); at = hvalue::adopt(JS_GetPrototype(ctx, at.get())))
    defined = JS_GetOwnProperty(ctx, nullptr, at.get(), name) > 0;
  JS_FreeAtom(ctx, name);
  return defined ? self : hvalue();
}

}  // namespace

void xview::notify_visibility_change(html::element* e, uint8_t visible) {
  if (!e || !(e->has_script_flag(html::script_flag::visibility_handler) ||
              e->has_listener_flag(html::event_target::visual_state_listener)))
    return;
  html::event_behavior change(e, html::event_behavior::type_visual_state_change);
  change.set_source(e);
  change.set_reason(visible);
  deliver_script_event(e, change);
}

bool xview::wants_size_notification(html::element* e) {
  return e->has_script_flag(html::script_flag::size_handler) ||
         e->has_listener_flag(html::event_target::size_change_listener) || html::view::wants_size_notification(e);
}

// The flag is off while the handler runs: a layout it starts does not call it again.
void xview::on_element_size_changing(html::element* e, bool horizontal, int size) {
  if (!e || !e->has_script_flag(html::script_flag::size_changing_handler)) return;
  context* c = scripted_context(e);
  if (!c) return;
  tool::handle<context> keep(c);
  html::element_handle hold(e);
  JSContext* ctx = c->engine_context();
  hvalue self = hvalue::adopt(element_to_js(ctx, e));
  hvalue handler = hvalue::adopt(JS_GetPropertyStr(ctx, self.get(), "onsizechanging"));
  if (!JS_IsFunction(ctx, handler.get())) {
    if (JS_IsException(handler.get())) c->report_exception();
    return;
  }
  gool::pointf dips = pixels_to_dips(gool::point{size, size});
  JSValue argv[] = {JS_NewBool(ctx, horizontal), number_to_js(horizontal ? dips.x : dips.y)};
  e->script_flags &= ~html::script_flag::size_changing_handler;
  hvalue result = hvalue::adopt(JS_Call(ctx, handler.get(), self.get(), 2, argv));
  e->script_flags |= html::script_flag::size_changing_handler;
  if (JS_IsException(result.get())) c->report_exception();
}

// A "value" of the script object or its classes answers; else the controls'.
bool xview::get_element_value(html::element* e, tool::value& out) {
  context* c = scripted_context(e);
  hvalue self = c ? value_owner(c, e) : hvalue();
  if (self.is_empty()) return get_control_value(e, out);
  tool::handle<context> keep(c);
  JSContext* ctx = c->engine_context();
  hvalue v = hvalue::adopt(JS_GetPropertyStr(ctx, self.get(), "value"));
  if (JS_IsException(v.get())) {
    c->report_exception();
    return false;
  }
  out = js_to_value(ctx, v.get());
  return !out.is_undefined();
}

bool xview::set_element_value(html::element* e, const tool::value& val) {
  context* c = scripted_context(e);
  hvalue self = c ? value_owner(c, e) : hvalue();
  if (self.is_empty()) return set_control_value(e, val);
  tool::handle<context> keep(c);
  JSContext* ctx = c->engine_context();
  if (JS_SetPropertyStr(ctx, self.get(), "value", value_to_js(ctx, val)) < 0) c->report_exception();
  return true;
}

}  // namespace qjs
