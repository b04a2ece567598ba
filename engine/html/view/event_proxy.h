// The native half of the script object that stands for an event. It follows the event weakly
// while the event lives; when the event dies first, the proxy keeps a clone of it, so script code
// holding the object still reads a whole event. A proxy may also take its copy at once (the script
// bindings do so for mouse events): reads then go to the live event while it lives, and writes go
// to both.
#pragma once

#include "html/view/event.h"
#include "tool/resource.h"
#include "tool/weak.h"

namespace html {

class event_proxy : public tool::resource {
public:
  event_proxy() = default;
  event_proxy(const event_proxy&) = delete;
  event_proxy& operator=(const event_proxy&) = delete;
  // Unlinks the live event, when this proxy is still the one linked to it.
  ~event_proxy() override;

  tool::chars get_type_name() const override { return tool::chars("html.event_proxy"); }

  // Links this proxy to e (null unlinks); a proxy linked to e before lets go of it.
  void attach(event* e);
  // The live event, else the clone kept when it died; null when there is neither.
  event* get_event() const;
  // Takes a clone of the live event now and leaves the event's link, keeping the weak one.
  void take_copy();
  // Holds an event no one else holds (one made by script) as its copy.
  void hold(tool::handle<event> e);
  // Applies a change to the live event and to the copy, when there is one of each.
  template <class Change>
  void write(Change&& change) {
    if (event* e = event_.ptr()) change(*e);
    if (held_ && held_.ptr() != event_.ptr()) change(*held_);
  }

  // The event's own operations on the event in use: reads from it, writes through write().
  tool::ustring get_full_name() const { return get_event()->get_full_name(); }
  void set_result(const tool::value& v) { write([&](event& e) { e.set_result(v); }); }
  tool::value get_result() const { return get_event()->get_result(); }
  void set_cancelable(bool on) { write([&](event& e) { e.set_cancelable(on); }); }
  bool is_cancelable() const { return get_event()->is_cancelable(); }
  void set_bubbles(int b) { write([&](event& e) { e.set_bubbles(b); }); }
  bool bubbles() const { return get_event()->does_bubble(); }
  void set_detail(const tool::value& v) { write([&](event& e) { e.set_detail(v); }); }
  tool::value get_detail() const { return get_event()->get_detail(); }
  tool::ustring get_command_name() const { return get_event()->get_command_name(); }
  gool::point get_position() const { return get_event()->get_position(); }
  gool::point get_view_position() const { return get_event()->get_view_position(); }
  uint32_t get_buttons() const { return get_event()->get_buttons(); }
  int32_t get_button() const { return get_event()->get_button(); }
  float get_wheel_delta() const { return get_event()->get_wheel_delta(); }
  element* get_icon_element() const { return get_event()->get_icon_element(); }
  int get_key_state() const { return get_event()->get_flags(); }
  int get_key_code() const { return get_event()->get_key_code(); }
  int get_platform_key_code() const { return get_event()->get_platform_key_code(); }
  bool is_vertical_scroll() const { return get_event()->is_vertical_scroll(); }
  int get_kind_number() const { return get_event()->get_kind_number(); }

  // Told by a dying event of the kind its destructor belongs to.
  void on_event_destroyed(event& dying);

private:
  void unlink();

  tool::weak_handle<event> event_;
  tool::handle<event> held_;
};

}  // namespace html
