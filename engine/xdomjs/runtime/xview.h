// The script-enabled view, between the plain view and the Windows window: each document it
// loads gets a script context, runs its script elements in document order after its first
// layout, then its "ready" function.
#pragma once

#include "html/dom/element.h"
#include "html/view/view.h"
#include "tool/function_ref.h"
#include "tool/script_expando.h"
#include "xdomjs/runtime/hvalue.h"

namespace html {
class subscription;
}

namespace qjs {

class context;
class timer_callback;

// The event_target base holds the window listeners; the script expando gives the Window object.
class xview : public html::view, public html::event_target, public tool::script_expando_interface {
public:
  // Holds the thread's script runtime until on_destroy.
  xview();

  tool::chars get_type_name() const override { return tool::chars("xdom.xview"); }
  bool query_by_type_name(tool::chars name, void** out) override;
  // The view's Window object, when it has one (else undefined); always true.
  bool get_script_object(JSContext* ctx, JSValue* out) override;

  void on_destroy() override;
  // The canvas for the behavior name "graphics" (xview_behaviors.cpp); others as the view makes them.
  tool::handle<html::ctl> create_behavior(html::element* e, tool::chars name) override;
  bool on_document_unload(html::document* d) override;
  void on_document_created(html::document* d) override;
  void on_document_ready(html::document* d, bool replaced) override;
  // Content given as a vnode becomes a new document of the opener's URL (about:blank without
  // one), patched from the vnode (xview_initial_document.cpp); else the view's own load.
  bool load_initial_document(const html::window_params& params) override;
  // The creation "parameters" and the Window object a script made the window with.
  void take_creation_values(const html::window_params& params);
  tool::value get_script_global() override;
  tool::value get_close_value() override;
  // Set while it holds a value other than undefined.
  bool has_close_value() const override;
  bool set_close_value(const tool::value& v) override;
  void clear_close_value() override { close_value = hvalue(JS_UNDEFINED); }
  // The close value, taken out (undefined when none was set).
  hvalue take_close_value();
  bool get_global_variable(const char* name, tool::value& out) override;
  bool set_global_variable(const char* name, const tool::value& value) override;
  bool has_pending_async_work() override;
  bool run_pending_async_work() override;
  bool on_request_complete(html::request* r) override;
  // The "onrequest" and "onrequestresponse" handlers (xview_request_hooks.cpp).
  void on_request_script_hook(html::element* e, html::request* r) override;
  void on_request_issued(html::element* e, html::request* r) override;
  // A record that carries a script function calls it on its target; others go as events.
  void run_script_task(html::event& e) override;

  // Offers an arrived request to the resource-arrival handler of its requester's document's
  // context; errors of the handler are reported.
  void report_resource_arrival(tool::handle<html::request> r);

  // Window happenings as named events of the document root (xview_window_events.cpp): "size"
  // and "move" sent, the others posted, each after the view's own handling.
  void on_size_notify(gool::size size) override;
  void on_move() override;
  void on_state_change() override;
  bool on_activate(int kind) override;
  void on_replacement_start() override;
  void on_replacement_end() override;
  void on_space_change() override;
  void on_resolution_change(int x_dpi, int y_dpi) override;
  // The window's part in the virtual-desktop notifications, asked for by the first "spacechange"
  // listener; the base view has no window.
  virtual void start_space_notifications() {}

  // Script first (xview_delivery.cpp): the element's script handlers see a record before its
  // controls, which see it only when no script handled it.
  bool on_element_event(html::element* e, html::event& ev) override;
  bool offer_key_to_controls(html::element* e, html::event& ev) override;
  bool offer_scroll_to_controls(html::element* e, html::event& ev) override;
  bool offer_exchange_to_controls(html::element* e, html::event& ev) override;
  bool offer_gesture_to_controls(html::element* e, html::event& ev) override;
  // The view's own handler, met at both ends of every routing, is the window's script side.
  using html::view::on_key;
  using html::view::on_mouse;
  using html::view::on_scroll;
  bool on_gesture(html::view* v, html::element* e, html::event& ev) override;
  bool on_exchange(html::view* v, html::element* e, html::event& ev) override;
  bool on_event(html::view* v, html::element* e, html::event& ev) override;
  bool on_scroll(html::view* v, html::element* e, html::event& ev) override;
  bool on_command(html::view* v, html::element* e, html::event& ev) override;
  bool on_focus(html::view* v, html::element* e, html::event& ev) override;
  bool on_key(html::view* v, html::element* e, html::event& ev) override;
  bool on_mouse(html::view* v, html::element* e, html::event& ev) override;
  // The element's script listeners and handler properties; without an element, the window's.
  bool deliver_script_event(html::element* e, html::event& ev);
  // The reactor's events: a component's re-render (242) and an error offered to it (243).
  bool deliver_to_component(context& c, html::element* e, html::event& ev);
  // Window listeners, newest first, then the "on <event>[ at <selector>]" methods of the
  // Window object's classes (window_delivery.cpp).
  bool deliver_window_event(html::event& ev);

  // Sizes, visibility and values through script (xview_element_hooks.cpp).
  void notify_visibility_change(html::element* e, uint8_t visible) override;
  bool wants_size_notification(html::element* e) override;
  void on_element_size_changing(html::element* e, bool horizontal, int size) override;
  bool get_element_value(html::element* e, tool::value& out) override;
  bool set_element_value(html::element* e, const tool::value& val) override;
  // A signal binds the element's value to it (xview_signal_values.cpp).
  bool set_control_value(html::element* e, const tool::value& val) override;

  // Timers and hot keys reaching script (xview_timers.cpp). A timer whose record holds a script
  // function is the script's alone: the element's controls never see its key and kind.
  bool on_element_timer(html::element* e, timer_record& record) override;
  // Runs the idle pump, then the timer's function; whether the timer stays.
  bool on_script_timer(html::element* e, timer_record& record, const timer_callback& callback);
  hotkey_answer on_hotkey(hotkey& k) override;

  // Adds window listeners for the space-separated names (as html::add_subscriptions), recorded
  // as added by the context and, when given, for the element whose unmount drops them; answers
  // how many were added.
  int add_window_listeners(const context& by, const tool::value& handler, tool::wchars names, tool::wchars selector,
                           uint64_t options, html::element* added_for = nullptr);

  // The element's script painters (xview_painters.cpp).
  bool on_paint_background(gool::graphics* g, html::element* e, gool::point origin) override;
  bool on_paint_content(gool::graphics* g, html::element* e, gool::point origin) override;
  bool on_paint_foreground(gool::graphics* g, html::element* e, gool::point origin) override;
  bool on_paint_outline(gool::graphics* g, html::element* e, gool::point origin) override;

  // The element's hook flags from its script object's properties (all clear without one); the
  // lifecycle flags stay.
  void update_script_flags(context& c, html::element* e);

  // ---- Script classes and aspects that styles declare ----
  // Delivers the reactor's pending mount, then the style's "prototype" and "aspect".
  void on_element_style_resolved(html::element* e, const html::style* old_style) override;
  // The element goes: its script object is unmounted, its window listeners dropped.
  void on_element_script_hook(html::element* e) override;
  // The named class's instance becomes the element's script object and is mounted; the old
  // name's instance is unmounted first. "none" or empty makes none.
  void apply_prototype(html::element* e, const tool::string& name, const tool::string& old_name);
  // Attaches the list's entries the element lacks (by name), then detaches those gone.
  void apply_aspects(html::element* e, const html::handler_list_v& list);
  void attach_aspect(html::element* e, html::handler_list_v::item* entry);
  // True when the entry is no longer declared and its function's "detached" lets it go.
  bool detach_aspect_if_gone(const html::handler_list_v& list, html::element* e, html::handler_list_v::item* entry);
  // componentWillUnmount, after the element's window listeners went.
  virtual void on_element_unmount(context& c, html::element* e);
  // componentDidMount(flag): true after a class instance was made, false after rendering.
  virtual void on_element_mount(context& c, html::element* e, bool flag);

  // Scripts switched the document's animations off ("animationsEnabled").
  bool animations_suspended() const override { return animations_off; }
  bool animations_off = false;
  // The one close value: "close" sets it, the modal run reads and clears it.
  hvalue close_value;
  // The "parameters" value the window was made with; empty for none.
  hvalue creation_parameters;

private:
  void attach_debug_peer(context* c, html::document* d);
  // The document's script elements in document order, while the window stays open.
  bool run_script_elements(html::document* d);
  void call_ready(html::document* d);
  void detach_class(context& c, html::element* e);
  void drop_window_listeners_of(html::element* e);

  bool call_window_listeners(html::event& ev);
  // this for a window listener: the script object of the element it was added for, else the
  // Window object.
  JSValue listener_this(JSContext* ctx, const html::subscription& s);
  bool call_window_methods(html::event& ev);
  // Raises the named event at the document root: sent now or posted, with the reason.
  void raise_window_event(const char16_t* name, bool send, int reason = 0);
  bool script_first(html::element* e, html::event& ev, tool::function_ref<bool()> controls);

  bool holds_runtime_ = false;
  bool space_notifications_asked_ = false;
};

}  // namespace qjs
