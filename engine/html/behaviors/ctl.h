// A behavior: an interactive control attached to an element. An element's behaviors form a chain
// through their next links, headed by the element's behaviors field; both links are strong.
#pragma once

#include "gool/geom.h"
#include "html/dom/scroll_info.h"
#include "html/view/event_handler.h"
#include "tool/containers/array.h"
#include "tool/function_ref.h"
#include "tool/resource.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace gool {
class graphics;
}

namespace html {

// A method call offered to behaviors and window controls: by name from CSS expressions (call
// kind 255), with its arguments; the one that handles it sets the result.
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

class ctl : public tool::resource, public event_handler {
public:
  virtual tool::string get_name() const { return {}; }
  // A secondary control goes behind a primary head of the chain (host extensions are).
  virtual bool is_secondary() const { return false; }
  // A permanent control stays when the element's behavior list changes.
  virtual bool is_permanent() const { return false; }
  virtual bool attach(view*, element*) { return true; }
  virtual void detach(view*, element*) {}
  // Whether the element is empty, when the behavior knows: 1 empty, 0 not, -1 no answer.
  virtual int is_empty(const element*) const { return -1; }
  // Whether the element is edited as one unit, as an image is, inside editable content.
  virtual bool is_atomic(const element*) const { return false; }
  // Whether the behavior takes the focus for its element.
  virtual bool is_focusable(const element*) const { return false; }
  // The selection the behavior keeps, if any.
  virtual selection_ctx* get_selection_ctx() { return nullptr; }
  // The caret's rectangle, when the behavior shows one.
  virtual bool get_caret_rect(view*, element*, gool::rect&) { return false; }

  // Requests issued for the element (or an element below it) and data arriving for it, offered
  // when the behavior subscribes to data (subscription_data); true takes the request.
  virtual bool on_data_request(view*, element*, request*) { return false; }
  virtual bool on_data_arrived(view*, element*, request*) { return false; }

  // The view's notification of the element (view::notify_element_ctls); nothing by default.
  virtual void on_behavior_list_changed(view*, element*) {}
  // A notification code the engine sends the behavior; nothing by default.
  virtual void on_notification_0800(view*, element*, uint32_t /*code*/) {}
  // The element's (or, for a window-level behavior, the window's) size changed.
  virtual void on_size(view*, element*) {}
  // The class definition and the scripting object a behavior publishes for its element; none
  // by default.
  virtual void* get_passport(view*, element*) { return nullptr; }
  virtual void* get_asset(view*, element*) { return nullptr; }

  // An image the element may show has arrived or was replaced.
  virtual void on_image_changed(view*, element*, const image_ref&) {}
  // A method call; true when handled, with the result set.
  virtual bool on_method_call(view*, element*, method_params&) { return false; }
  // A style variable the behavior supplies for its element; true with the value.
  virtual bool get_style_value(view*, element*, uint32_t /*name_id*/, tool::value& /*io*/) { return false; }
  // An element timer of the behavior's element expired; true keeps it running. Heard only with
  // subscription_timer.
  virtual bool on_timer(view*, element*, uint64_t /*key*/, uint32_t /*kind*/) { return false; }
  static constexpr uint32_t subscription_timer = 0x10;

  // Changes of the element the behavior hears of; the bases do nothing.
  virtual void on_attribute_changed(view*, element*, uint32_t /*attribute_id*/) {}
  virtual void on_language_changed(view*, element*) {}
  virtual void on_theme_changed(view*, element*) {}
  // The element's style changed by the given level; heard only with subscription_style.
  virtual void on_style_changed(view*, element*, int /*level*/) {}
  static constexpr uint32_t subscription_style = 0x800;
  // Geometry: whether the behavior wants its element's size changes; a chance to supply the
  // element's scroll info (true ends the walk); overscroll flags offered (true when handled).
  virtual bool wants_size_notification(view*, element*) { return false; }
  virtual bool get_scroll_info(view*, element*, scroll_info&) { return false; }
  // True when the behavior scrolls the element itself after its scrollbars were set up.
  virtual bool handles_scrolling(view*, element*) { return false; }
  // The element is about to scroll by the wheel: true when the behavior moves its content by
  // the delta itself.
  virtual bool on_scroll_to(view*, element*, gool::point /*delta*/) { return false; }
  // A request to scroll the element, offered before the view scrolls it: a position or an
  // amount along both axes, as the caller's kind of request says, with the caller's flags; true
  // when the behavior takes the request over.
  virtual bool on_scroll_request(view*, element*, gool::pointf /*amount*/, uint32_t /*flags*/) { return false; }
  virtual bool check_scroll_limits(view*, element*, int /*flags*/) { return false; }
  // The replaced size the behavior gives its element; true with the size.
  virtual bool get_intrinsic_width(view*, element*, int& /*out*/) { return false; }
  virtual bool get_intrinsic_height(view*, element*, int& /*out*/) { return false; }
  // ---- State changes offered to controls ----
  // "current" or "checked" changing on the element (or on an element below it, origin): true
  // takes the change over; bits may be narrowed.
  virtual bool set_state(view*, element*, element* /*origin*/, uint64_t& /*bits*/) { return false; }
  virtual bool clear_state(view*, element*, element* /*origin*/, uint64_t& /*bits*/) { return false; }

  // The control kind the behavior gives its element; 1 names none (the next behavior is asked).
  virtual int get_type() const { return 1; }

  // ---- Method calls and accessibility ----
  // Method calls (on_method_call) are offered only with this subscription bit.
  static constexpr uint32_t subscription_methods = 0x200;
  // The element's text when the behavior holds it (an editor's content); true with it.
  virtual bool get_text(view*, element*, tool::ustring&) { return false; }
  // What screen readers ask, answered where the behavior has its own notion: the value as text,
  // the accessible children (true: the list is filled), the focused item, the state word
  // adjusted, and whether the element is a container of items that hit tests stop at.
  virtual bool get_value_text(view*, element*, tool::ustring&) { return false; }
  virtual bool get_accessible_children(view*, element*, tool::array<tool::handle<node>>&) { return false; }
  virtual bool get_accessible_focus(view*, element*, element*&) { return false; }
  virtual bool get_accessible_state(view*, element*, uint64_t&) { return false; }
  virtual bool is_accessible_container(view*, element*) { return false; }
  // New text or markup for the element, when the behavior keeps them: true when it took the
  // content; the bases answer false.
  virtual bool set_text(view*, element*, tool::wchars) { return false; }
  virtual bool set_html(view*, element*, tool::bytes) { return false; }

  // The groups of events the behavior is offered: the event group bits, and data.
  static constexpr uint32_t subscription_data = 0x80;

  // ---- Painting: each pass of the element is offered in chain order; true takes it over ----
  virtual bool draw_background(view*, gool::graphics*, element*, gool::point) { return false; }
  virtual bool draw_content(view*, gool::graphics*, element*, gool::point) { return false; }
  virtual bool draw_foreground(view*, gool::graphics*, element*, gool::point) { return false; }
  virtual bool draw_outline(view*, gool::graphics*, element*, gool::point) { return false; }
  // ---- end of painting ----

  // ---- The element's value as the control keeps it: true with the value, or when taken ----
  virtual bool get_value(view*, element*, tool::value&) { return false; }
  virtual bool set_value(view*, element*, const tool::value&) { return false; }

  uint32_t subscriptions = 0;
  tool::handle<ctl> next;
};

// Offers each behavior of a chain to the visitor in chain order until it answers true, holding a
// reference on the behavior being asked and on the next one, so that a behavior may detach itself
// meanwhile. Answers whether a visitor answered true.
bool visit_behaviors(const tool::handle<ctl>& head, tool::function_ref<bool(ctl*)> visitor);

}  // namespace html
