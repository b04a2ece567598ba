// Component elements after their build: re-rendered by the event that componentUpdate or a
// signal posts, their props updated from script, and errors offered to componentDidCatch.
#include "html/view/event_behavior.h"
#include "html/view/view.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/own_properties.h"
#include "xdomjs/runtime/reactor.h"
#include "xdomjs/runtime/reactor_events.h"
#include "xdomjs/runtime/reactor_render.h"
#include "xdomjs/runtime/style_declared.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/vnode.h"

#include <cstring>

namespace qjs {
namespace {

// The same value, or strings of equal text.
bool same_prop_value(JSContext* ctx, JSValueConst a, JSValueConst b) {
  // NaN counts as unchanged against NaN, while 0 against -0 is a change.
  if (JS_SameValue(ctx, a, b)) return true;
  // Values of different types are never matched by text, so 1 and "1" differ.
  if (!JS_IsString(a) || !JS_IsString(b)) return false;
  return js_to_wstring(ctx, a) == js_to_wstring(ctx, b);
}

}  // namespace

// The element is both target and source, and bubbling is off so that components around it are not
// asked to re-render too. The reason travels with the event and selects how reactor_rerender calls
// the render function.
void post_rerender(html::view* v, html::element* e, int64_t reason) {
  html::event_behavior rerender(e, reactor_event_rerender);
  rerender.set_source(e);
  rerender.reason = reason;
  rerender.set_bubbles(0);
  v->post_event(rerender, false);
}

bool reactor_rerender(context& c, html::element* e, int reason) {
  JSContext* ctx = c.engine_context();
  // Render and update code is script and may drop the element, so it is held until the end.
  html::element_handle hold(e);
  hvalue obj = script_object_of(c, e);
  hvalue render = property_or_throw(ctx, obj.get(), atom_render);
  // An object without a render method falls back to the function stored under its factory symbol;
  // with neither, nothing is rendered.
  if (!render.is_function(ctx)) render = property_or_throw(ctx, obj.get(), atom_symbol_factory);
  if (!render.is_function(ctx)) return false;
  hvalue result;
  // With a nonzero reason the stored props and kids are passed as arguments; with 0 the function
  // gets none and has only this to read from.
  if (reason != 0) {
    hvalue props = property_or_throw(ctx, obj.get(), atom_symbol_props);
    hvalue kids = property_or_throw(ctx, obj.get(), atom_symbol_kids);
    JSValueConst argv[] = {props.get(), kids.get()};
    result = call_or_throw(c, render.get(), obj.get(), 2, const_cast<JSValue*>(argv));
  } else {
    result = call_or_throw(c, render.get(), obj.get(), 0, nullptr);
  }
  // A result that is no vnode leaves the element unpatched and skips the update callback.
  if (!is_vnode(ctx, result.get())) return false;
  reactor_patch(c, e, result.get(), false);
  // The callback is looked up and called after patching, so it sees the new tree; if it throws,
  // the patch stays.
  hvalue updated = property_or_throw(ctx, obj.get(), atom_component_did_update);
  if (updated.is_function(ctx)) call_or_throw(c, updated.get(), obj.get(), 0, nullptr);
  return true;
}

html::element* reactor_component_update(context& c, html::element* e, JSValueConst props) {
  JSContext* ctx = c.engine_context();
  // Props that are no object force a re-render without assigning anything.
  bool changed = !JS_IsObject(props);
  if (!changed) {
    hvalue obj = script_object_of(c, e);
    if (!for_each_own_property(ctx, props, [&](JSAtom name, JSValue v) {
          // The walk hands over a reference for each value, and adopting it frees it on every
          // return below.
          hvalue value = hvalue::adopt(v);
          hvalue current = hvalue::adopt(JS_GetProperty(ctx, obj.get(), name));
          if (JS_IsException(current.get())) return false;
          if (same_prop_value(ctx, value.get(), current.get())) return true;
          changed = true;
          // Setting takes over a reference, hence the duplicate. A failure stops the walk and
          // throws: props assigned before it stay, and no re-render is posted.
          return JS_SetProperty(ctx, obj.get(), name, value.dup(ctx)) >= 0;
        }))
      throw exec_exception();
  }
  // One event covers all changes: for {a: 1, b: "x"} against a = 1 and b = "y", only b is assigned
  // and one re-render is posted. Without a view the assignments stand alone.
  if (changed)
    if (html::view* v = c.get_view()) post_rerender(v, e, 0);
  return e;
}

bool reactor_did_catch(context& c, html::element* e, const tool::value& error, html::element* source) {
  JSContext* ctx = c.engine_context();
  hvalue obj = hvalue::adopt(held_script_object(ctx, e));
  if (!obj.is_object()) return false;
  hvalue handler = property_or_throw(ctx, obj.get(), atom_component_did_catch);
  if (!handler.is_function(ctx)) return false;
  hvalue err = hvalue::adopt(kept_value_to_js(ctx, error));
  hvalue from = source ? script_object_of(c, source) : hvalue(JS_NULL);
  JSValueConst argv[] = {err.get(), from.get()};
  hvalue answer = call_or_throw(c, handler.get(), obj.get(), 2, const_cast<JSValue*>(argv));
  // Only the boolean false declines the error; undefined, null or 0 count as handled.
  return !(JS_IsBool(answer.get()) && !JS_ToBool(ctx, answer.get()));
}

void offer_error_to_components(context& c, html::element* e) {
  JSContext* ctx = c.engine_context();
  // Taking the exception out clears it from the engine, so the property reads below start with
  // none pending.
  hvalue error = hvalue::adopt(JS_GetException(ctx));
  html::view* v = e ? c.get_view() : nullptr;
  bool handled = false;
  // A thrown value that is no object, such as a plain string, is offered to no component and goes
  // straight to the report.
  if (v && JS_IsObject(error.get())) {
    tool::value map = tool::value::make_map();
    for (binding_atom part : {atom_message, atom_stack}) {
      hvalue text = hvalue::adopt(JS_GetProperty(ctx, error.get(), reactor_atom(part)));
      // A getter that throws must not leave its own exception pending, so that one is dropped.
      if (JS_IsException(text.get())) JS_FreeValue(ctx, JS_GetException(ctx));
      const char* name = part == atom_message ? "message" : "stack";
      map.set_map_item(tool::value::make_string(tool::ustring::construct_utf8(tool::bytes(
                                                    reinterpret_cast<const uint8_t*>(name), strlen(name))).to_slice()),
                       tool::value::make_string(js_to_wstring(ctx, text.get()).to_slice()));
    }
    html::event_behavior offer(e, reactor_event_did_catch);
    offer.set_source(e);
    offer.set_data(map);
    handled = v->send_event(offer);
  }
  // The report gets the original thrown value, not the map of texts made for the components.
  if (!handled) c.report_exception(error.get());
}

}  // namespace qjs
