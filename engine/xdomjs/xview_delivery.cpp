// Script in front of the controls: an element's script handlers see each record first, and
// the controls see it only when no script handled it; the view's own handler, met at both
// ends of every routing, gives the record to the window's listeners and methods.
#include "html/dom/document.h"
#include "html/view/event_behavior.h"
#include "xdomjs/context.h"
#include "xdomjs/script_event_delivery.h"
#include "xdomjs/xview.h"

namespace qjs {
namespace {

// The top bit of a record's status byte: its default handling was done already.
constexpr int status_handled = 0x80;

}  // namespace

bool xview::script_first(html::element* e, html::event& ev, tool::function_ref<bool()> controls) {
  if (deliver_script_event(e, ev)) return true;
  if (ev.get_status() & status_handled) return false;
  return controls();
}

bool xview::offer_mouse_to_controls(html::element* e, html::event& ev) {
  return script_first(e, ev, [&] { return html::view::offer_mouse_to_controls(e, ev); });
}
bool xview::offer_key_to_controls(html::element* e, html::event& ev) {
  return script_first(e, ev, [&] { return html::view::offer_key_to_controls(e, ev); });
}
bool xview::offer_focus_to_controls(html::element* e, html::event& ev) {
  return script_first(e, ev, [&] { return html::view::offer_focus_to_controls(e, ev); });
}
bool xview::offer_scroll_to_controls(html::element* e, html::event& ev) {
  return script_first(e, ev, [&] { return html::view::offer_scroll_to_controls(e, ev); });
}
bool xview::offer_command_to_controls(html::element* e, html::event& ev) {
  return script_first(e, ev, [&] { return html::view::offer_command_to_controls(e, ev); });
}
bool xview::offer_gesture_to_controls(html::element* e, html::event& ev) {
  return script_first(e, ev, [&] { return html::view::offer_gesture_to_controls(e, ev); });
}
bool xview::handle_behavior_event(html::element* e, html::event& ev) {
  return script_first(e, ev, [&] { return html::view::handle_behavior_event(e, ev); });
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
  if (ev.get_group() == html::event_group::behavior && ev.get_type() == html::event_behavior::type_content_change &&
      !e->has_script_flag(html::script_flag::content_handler) &&
      !e->has_listener_flag(html::event_target::content_change_listener))
    return false;
  tool::handle<context> keep(c);
  html::element_handle hold(e);
  ev.current_target = e;
  return dispatch_script_event(*e, *c, ev, e);
}

}  // namespace qjs
