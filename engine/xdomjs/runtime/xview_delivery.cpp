// Script in front of the controls: an element's script handlers see each record first, and
// the controls see it only when no script handled it; the view's own handler, met at both
// ends of every routing, gives the record to the window's listeners and methods.
#include "html/dom/document.h"
#include "html/view/event_behavior.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/reactor.h"
#include "xdomjs/runtime/reactor_events.h"
#include "xdomjs/dom/script_event_delivery.h"
#include "xdomjs/runtime/style_declared.h"
#include "xdomjs/runtime/xview.h"

namespace qjs {
namespace {

// The top bit of a record's status byte: its default handling was done already.
constexpr int status_handled = 0x80;

}  // namespace

// A failing re-render is offered to the components around it; a failing catch is reported.
// An error is offered on its way up only, to the first component that takes it.
bool xview::deliver_to_component(context& c, html::element* e, html::event& ev) {
  bool handled = false;
  JSContext* ctx = c.engine_context();
  if (ev.get_type() == reactor_event_rerender) {
    html::element_handle source(ev.get_source());
    uint32_t reason = uint32_t(ev.get_reason());
    if (!source) return false;
    JSValue r = binding_call(ctx, [&] {
      handled = reactor_rerender(c, source.ptr(), reason > 0xFFFFFFFDu ? 0 : int(reason));
      return JS_UNDEFINED;
    });
    if (JS_IsException(r)) offer_error_to_components(c, source.ptr());
    return handled;
  }
  if (ev.is_sinking() || ev.is_handled()) return false;
  run_reported(c, [&] { handled = reactor_did_catch(c, e, ev.get_data(), ev.get_source()); });
  return handled;
}

bool xview::script_first(html::element* e, html::event& ev, tool::function_ref<bool()> controls) {
  if (deliver_script_event(e, ev)) return true;
  if (ev.get_status() & status_handled) return false;
  return controls();
}

// Mouse, focus, command and behavior records reach the controls here; keys, scrolling, drag and
// drop and gestures (from the element's gesture defaults) through their own offers.
bool xview::on_element_event(html::element* e, html::event& ev) {
  return script_first(e, ev, [&] { return html::view::on_element_event(e, ev); });
}
bool xview::offer_key_to_controls(html::element* e, html::event& ev) {
  return script_first(e, ev, [&] { return html::view::offer_key_to_controls(e, ev); });
}
bool xview::offer_scroll_to_controls(html::element* e, html::event& ev) {
  return script_first(e, ev, [&] { return html::view::offer_scroll_to_controls(e, ev); });
}
bool xview::offer_exchange_to_controls(html::element* e, html::event& ev) {
  return script_first(e, ev, [&] { return html::view::offer_exchange_to_controls(e, ev); });
}
bool xview::offer_gesture_to_controls(html::element* e, html::event& ev) {
  return script_first(e, ev, [&] { return html::view::offer_gesture_to_controls(e, ev); });
}

bool xview::on_gesture(html::view*, html::element*, html::event& ev) { return deliver_window_event(ev); }
bool xview::on_exchange(html::view*, html::element*, html::event& ev) { return deliver_window_event(ev); }
bool xview::on_event(html::view*, html::element*, html::event& ev) { return deliver_window_event(ev); }
bool xview::on_scroll(html::view*, html::element*, html::event& ev) { return deliver_window_event(ev); }
bool xview::on_command(html::view*, html::element*, html::event& ev) { return deliver_window_event(ev); }
bool xview::on_focus(html::view*, html::element*, html::event& ev) { return deliver_window_event(ev); }
bool xview::on_key(html::view*, html::element*, html::event& ev) { return deliver_window_event(ev); }
bool xview::on_mouse(html::view*, html::element*, html::event& ev) { return deliver_window_event(ev); }

bool xview::deliver_script_event(html::element* e, html::event& ev) {
  if (!e) return deliver_window_event(ev);
  html::document* d = e->is_document() ? static_cast<html::document*>(e) : e->get_owner_document();
  context* c = context_of(d);
  if (!c) return false;
  int code = ev.get_group() == html::event_group::behavior ? ev.get_type() : -1;
  if (code == reactor_event_rerender || code == reactor_event_did_catch) {
    tool::handle<context> keep(c);
    html::element_handle hold(e);
    return deliver_to_component(*c, e, ev);
  }
  ev.current_target = e;
  // Most elements have neither listeners nor a script object: nothing there can hear the record.
  if (e->listeners().is_empty() && !e->script().get()) return false;
  if (code == html::event_behavior::type_content_change && !e->has_script_flag(html::script_flag::content_handler) &&
      !e->has_listener_flag(html::event_target::content_change_listener))
    return false;
  tool::handle<context> keep(c);
  html::element_handle hold(e);
  return dispatch_script_event(*e, *c, ev, e);
}

}  // namespace qjs
