// A behavior: an interactive control attached to an element. An element's behaviors form a chain
// through their next links, headed by the element's behaviors field; both links are strong. The
// element, its layout and painting, the view's dispatch, the script bindings and the host reach a
// control only through these operations, whose bases give the neutral answer. A control is also
// an asset, through which scripts and hosts see it as an object.
#pragma once

#include "api/resource_asset.h"
#include "gool/geom.h"
#include "html/dom/scroll_info.h"
#include "html/view/event_handler.h"
#include "tool/containers/array.h"
#include "tool/function_ref.h"
#include "tool/resource.h"
#include "tool/script_expando.h"
#include "tool/text/string.h"
#include "tool/value/value.h"
#include "tool/weak.h"

namespace gool {
class graphics;
class image;
}

namespace html {

// A method call offered to behaviors and window controls: by name from CSS expressions and
// scripts (call kind 255), with its arguments; the one that handles it sets the result.
struct method_params {
  static constexpr int by_name = 255;
  // A click: an element nobody handles it for takes the focus when it can.
  static constexpr int click = 0;
  int call_kind = by_name;
  tool::string name;
  tool::slice<tool::value> arguments;
  tool::value result;
  // A host's own method record (its first word the call kind), handed to host behaviors as is.
  void* host_record = nullptr;
};

class element;
class node;
struct image_ref;
class request;
class selection_ctx;
class view;

class ctl : public trovex::om::resource_asset, public event_handler {
public:
  // The asset interface identifier that get_interface answers to.
  static constexpr const char* asset_interface_id = "app.velko.asset";

  // ---- Event groups of the subscription word ----
  static constexpr uint32_t subscription_timer = 0x10;
  static constexpr uint32_t subscription_size = 0x20;
  static constexpr uint32_t subscription_data = 0x80;
  // Method calls (call_method) are offered only with this bit.
  static constexpr uint32_t subscription_methods = 0x200;
  // The notifications of on_notification_0800.
  static constexpr uint32_t subscription_notification = 0x800;
  // Every group but size changes.
  static constexpr uint32_t default_subscriptions = ~subscription_size;

  ctl() = default;
  ~ctl() override;

  // ---- The asset part: the control's own count, its passport as the class definition ----
  bool asset_get_interface(const char* name, trovex::om::iasset** out) override;
  trovex::om::passport* asset_class_def() override;

  // ---- Identity and place in the chain ----
  // Every control names itself; a name beginning with a space marks one that changes of the
  // behavior list leave alone.
  virtual tool::string get_name() const { return {}; }
  // The control type code reported to hosts; 1 names none (the next control is asked).
  virtual int get_type() const { return 1; }
  // A permanent control stays when the element's behavior list changes.
  virtual bool is_permanent() const { return false; }
  // A secondary control goes behind a primary head of the chain (host extensions are).
  virtual bool is_secondary() const { return false; }
  // Whether the element is edited as one unit, as an image is, inside editable content.
  virtual bool is_atomic(const element*) const { return true; }
  // A whole script object that stands for the element, whose own properties the element
  // object's own-property lookup answers with.
  virtual bool supply_script_object(JSContext*, JSValue* /*out*/) { return false; }
  // A control that keeps elements outside the tree shows each of them to the visitor.
  virtual void for_each_held_element(tool::function_ref<void(element*)>) {}
  virtual bool attach(view*, element*) { return true; }
  virtual void detach(view*, element*) {}

  // ---- Timers, style and scrolling ----
  // An element timer of the behavior's element expired; true keeps it running. Heard only with
  // subscription_timer.
  virtual bool on_timer(view*, element*, uint64_t /*key*/, uint32_t /*kind*/) { return false; }
  // The element's style was reset.
  virtual void on_style_reset(view*, element*) {}
  // A request to scroll the element, offered before the view scrolls it: a position or an
  // amount along both axes, as the caller's kind of request says, with the caller's flags; true
  // when the behavior takes the request over.
  virtual bool on_scroll_request(view*, element*, gool::pointf /*amount*/, uint32_t /*flags*/) { return false; }
  // Overscroll flags offered (true when handled).
  virtual bool check_scroll_limits(view*, element*, int /*flags*/) { return false; }
  // The element is about to scroll by the wheel: true when the behavior moves its content by
  // the delta itself.
  virtual bool on_scroll_to(view*, element*, gool::point /*delta*/) { return false; }
  // An image the element may show has arrived or was replaced.
  virtual void on_image_changed(view*, element*, const image_ref&) {}

  // ---- Accessibility: what screen readers ask, where the behavior has its own notion ----
  virtual bool get_accessible_focus(view*, element*, element*&) { return false; }
  virtual bool get_accessible_children(view*, element*, tool::array<tool::handle<node>>&) { return false; }
  virtual bool get_accessible_state(view*, element*, uint64_t&) { return false; }
  virtual bool is_accessible_container(view*, element*) { return false; }
  // The value as text: the text form of get_value's answer when it gives a defined value.
  virtual bool get_value_text(view* v, element* e, tool::ustring& out);

  // ---- Method calls ----
  // A call by name goes to call_method_by_name first; what it leaves, and every other kind, to
  // on_method_call.
  virtual bool call_method(view* v, element* e, method_params& call);
  // A method call; true when handled, with the result set. Code 0 is the click.
  virtual bool on_method_call(view*, element*, method_params&) { return false; }
  // A style variable the behavior supplies for its element; true with the value.
  virtual bool get_style_value(view*, element*, uint32_t /*name_id*/, tool::value& /*io*/) { return false; }
  virtual bool call_method_by_name(view*, element*, tool::chars /*name*/, const tool::value* /*argv*/,
                                   size_t /*argc*/, tool::value& /*out*/) {
    return false;
  }

  // ---- Data: requests issued for the element (or an element below it) and data arriving for
  // it, offered when the behavior subscribes to data (subscription_data); true takes it ----
  virtual bool on_data_arrived(view*, element*, request*) { return false; }
  virtual bool on_data_request(view*, element*, request*) { return false; }

  // ---- Notifications ----
  // The element's (or, for a window-level behavior, the window's) size changed.
  virtual void on_size(view*, element*) {}
  // A notification code the engine sends the behavior (subscription_notification): how far a
  // change of the element's style reaches, as the update kind it asks for (2 repaint, 3
  // position, 4 metrics, 5 rebuild).
  virtual void on_notification_0800(view*, element*, uint32_t /*code*/) {}
  // The element's behavior list was applied (view::notify_element_ctls).
  virtual void on_behavior_list_changed(view*, element*) {}
  // An attribute changed: the base hands a new "value" to set_value as a string.
  virtual void on_attribute_changed(view* v, element* e, uint32_t attribute_id);

  // ---- Geometry ----
  // The replaced size the behavior gives its element; true with the size.
  virtual bool get_intrinsic_width(view*, element*, int& /*out*/) { return false; }
  virtual bool get_intrinsic_height(view*, element*, int& /*out*/) { return false; }
  // Whether the behavior wants its element's size changes.
  virtual bool wants_size_notification(view*, element*) { return false; }
  // A chance to supply the element's scroll info (true ends the walk).
  virtual bool get_scroll_info(view*, element*, scroll_info&) { return false; }
  // True when the behavior scrolls the element itself after its scrollbars were set up.
  virtual bool handles_scrolling(view*, element*) { return false; }

  // The element whose children are the control's content, which the reactor patches; none by
  // default, so that a control keeps the children it manages.
  virtual element* get_content_element(element*) { return nullptr; }

  // The picture the element shows as its content, painted as an image element paints its own
  // (the first control in chain order that answers one wins); null for none.
  virtual tool::handle<gool::image> get_content_image(view*, element*);

  // ---- The canvas: a bitmap the element's scripts draw into, sized in bitmap pixels ----
  // A drawing context of the kind ("2d") for the element's scripts, with a reference added;
  // false when the behavior has none of that kind.
  virtual bool get_context(tool::chars /*kind*/, element*, JSValue* /*out*/) { return false; }
  // Hands the painter callback the drawing surface as a script value once; a true answer asks
  // for the element to be repainted. False when the behavior has no surface to hand.
  virtual bool canvas_update(view*, element*, tool::function_ref<bool(JSContext*, const JSValue&)> /*painter*/) {
    return false;
  }
  virtual bool get_canvas_width(float& /*out*/) { return false; }
  virtual bool get_canvas_height(float& /*out*/) { return false; }
  virtual bool set_canvas_width(float) { return false; }
  virtual bool set_canvas_height(float) { return false; }

  // ---- Painting: each layer of the element is offered in chain order; true takes it over ----
  virtual bool draw_foreground(view*, gool::graphics*, element*, gool::point) { return false; }
  virtual bool draw_background(view*, gool::graphics*, element*, gool::point) { return false; }
  virtual bool draw_content(view*, gool::graphics*, element*, gool::point) { return false; }
  virtual bool draw_outline(view*, gool::graphics*, element*, gool::point) { return false; }
  virtual bool draw_extra(view*, gool::graphics*, element*, gool::point) { return false; }

  // ---- Focus, values and text ----
  // Whether the behavior takes the focus for its element (asked when the tab index does not
  // decide).
  virtual bool is_focusable(const element*) const { return false; }
  // The element's value as the control keeps it: true with the value, or when taken.
  virtual bool set_value(view*, element*, const tool::value&) { return false; }
  virtual bool get_value(view*, element*, tool::value&) { return false; }
  // The element's text when the behavior holds it (an editor's content); true with it.
  virtual bool set_text(view*, element*, tool::wchars) { return false; }
  virtual bool get_text(view*, element*, tool::ustring&) { return false; }
  // New markup for the element, when the behavior keeps it: true when it took the content.
  virtual bool set_html(view*, element*, tool::bytes) { return false; }
  // Only the rich-text editors use it.
  virtual bool editor_hook() { return false; }
  // The caret's and the selection's rectangles, when the behavior shows them.
  virtual bool get_caret_rect(view*, element*, gool::rect&) { return false; }
  virtual bool get_selection_rect(view*, element*, gool::rect&) { return false; }

  // ---- State ----
  // "current" or "checked" changing on the element (or on an element below it, target): true
  // takes the change over; bits may be narrowed. The bases change the target's state.
  virtual bool set_state(view* v, element* e, element* target, uint64_t& bits);
  virtual bool clear_state(view* v, element* e, element* target, uint64_t& bits);
  // The list element of a list control.
  virtual element* get_list_element() { return nullptr; }
  virtual bool is_readonly(element* e);
  virtual bool is_disabled(element* e);
  // Neither disabled nor read-only.
  virtual bool is_editable(element* e) { return !is_disabled(e) && !is_readonly(e); }
  virtual int get_text_input_kind() { return 0; }
  // The input scope of a text editor's content (such as "text|textMultiLine"); true with it.
  virtual bool get_text_input_scope(element*, tool::ustring& /*out*/) { return false; }
  // Whether the element is empty, when the behavior knows: 1 empty, 0 not, -1 no answer.
  virtual int is_empty(const element*) const { return -1; }
  virtual void on_language_changed(view*, element*) {}
  virtual void on_theme_changed(view*, element*) {}
  virtual void on_locale_changed(view*, element*) {}
  // The selection the behavior keeps, if any.
  virtual selection_ctx* get_selection_ctx() { return nullptr; }
  // The element the control works on (most answer the element itself); none in the base.
  virtual element* get_target_element(element*) { return nullptr; }
  // The element that receives children inserted by script.
  virtual element* get_owner_element(element* e) { return e; }

  // ---- Text-input services of the focused element's controls ----
  virtual tool::ustring get_text_before_caret() { return {}; }
  virtual tool::ustring get_text_after_caret() { return {}; }
  virtual tool::ustring get_selected_text() { return {}; }
  virtual bool delete_around_caret(int /*before*/, int /*after*/) { return false; }
  virtual bool set_composition_range(int /*start*/, int /*end*/) { return false; }
  virtual bool set_selection_range(int /*start*/, int /*end*/) { return false; }
  virtual bool finish_composition() { return false; }

  // ---- The scripting part: the class definition and the scripting object a behavior
  // publishes for its element; no passport and the control itself by default ----
  virtual void* get_passport(view*, element*) { return nullptr; }
  virtual void* get_asset(view*, element*) { return static_cast<trovex::om::iasset*>(this); }

  uint32_t subscriptions = default_subscriptions;
  tool::handle<ctl> next;
  // Kept empty by the base, dropped with the control.
  tool::weak_handle<tool::weakable> auxiliary;
};

// Offers each behavior of a chain to the visitor in chain order until it answers true, holding a
// reference on the behavior being asked and on the next one, so that a behavior may detach itself
// meanwhile. Answers whether a visitor answered true.
bool visit_behaviors(const tool::handle<ctl>& head, tool::function_ref<bool(ctl*)> visitor);

}  // namespace html
