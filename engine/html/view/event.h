// The base record of every event that travels through the element tree. The view builds events
// on the stack for one dispatch; a clone outlives it (posted events, events kept by scripts).
// A script object linked to an event is handed a clone when the event dies.
#pragma once

#include <cstdint>

#include "gool/geom.h"
#include "tool/resource.h"
#include "tool/text/string.h"
#include "tool/value/value.h"
#include "tool/weak.h"

namespace html {

class element;
class event_target;
class event_proxy;
struct event_def;
class subscription;

// Event groups, answered by get_group.
namespace event_group {
enum : int {
  plain = 0, mouse = 1, key = 2, focus = 4, scroll = 8, behavior = 0x100, exchange = 0x1000, gesture = 0x2000,
  command = 0x8000
};
}

// The identity of one event kind, answered by its get_type_id.
template <class Kind>
const void* event_kind_id() {
  static const char id = 0;
  return &id;
}

class event : public tool::resource, public tool::weakable {
public:
  // The type sits in the low bits of the code; phase and state bits lie above it.
  static constexpr int type_mask = 0xFFF;
  static constexpr int code_bit_16 = 0x10000;  // looked through by is_change_event
  static constexpr int code_bit_17 = 0x20000;  // kept in the record, never answered by get_code
  // Routing bits of the code: travelling down towards the target, taken by some handler, and
  // (for commands) reported as not available.
  static constexpr int sinking = 0x8000;
  static constexpr int handled = code_bit_16;
  static constexpr int not_available = code_bit_17;

  event(element* target, int code);
  ~event() override;
  event& operator=(const event&) = delete;

  static const void* event_type_id() { return event_kind_id<event>(); }
  const void* get_type_id() const override { return event_type_id(); }
  // Every kind answers its own id and the base id.
  bool is_of_type(const void* id) const override { return id == get_type_id() || id == event_type_id(); }
  tool::chars get_type_name() const override { return tool::chars("html.event"); }

  // A new record of this one's kind with its fields copied (see the copy constructor).
  virtual tool::handle<event> clone() const = 0;
  virtual bool is_posted() const { return false; }
  virtual int get_group() const { return event_group::plain; }
  int get_type() const { return code & type_mask; }
  int get_code() const { return code & ~code_bit_17; }
  bool is_handled() const { return (code & handled) != 0; }
  bool is_sinking() const { return (code & sinking) != 0; }

  virtual void set_reason(int64_t) {}
  virtual int get_reason() const { return -1; }
  virtual void set_source(element*) {}
  virtual element* get_source() const { return nullptr; }
  // Behavior events keep their source element; the related element is the same field there.
  element* get_source_element() const { return get_source(); }
  virtual void set_related_element(element*) {}
  virtual element* get_related_element() const { return nullptr; }
  void set_data(const tool::value& v) { data = v; }
  tool::value get_data() const { return data; }

  // The event's name: the first row of the event-name table for its group, code and reason;
  // empty without one.
  virtual tool::ustring get_event_name() const;
  // The row's name and second name; without a row the event name alone, and whether it is not
  // empty.
  bool get_event_names(tool::ustring& name, tool::ustring& dashed_name) const;
  // The namespace (the name field).
  const tool::ustring& get_namespace() const { return name; }
  // "~" while sinking, the prefix, the event name, then "." and the namespace when that is not
  // empty.
  tool::ustring get_full_name(tool::wchars prefix = {}) const;

  virtual void set_result(const tool::value&) {}
  virtual tool::value get_result() const { return {}; }
  void set_status(int s) { status = s; }
  int get_status() const { return uint8_t(status); }
  void set_cancelable(bool on) { cancelable = on ? 1 : 0; }
  bool is_cancelable() const { return cancelable != 0; }
  virtual void set_bubbles(int) {}
  virtual bool does_bubble() const { return true; }
  virtual void set_detail(const tool::value& v) { set_data(v); }
  virtual tool::value get_detail() const { return get_data(); }
  virtual tool::ustring get_command_name() const { return {}; }

  virtual gool::point get_position() const { return {}; }
  virtual gool::point get_view_position() const { return {}; }
  // The position in the coordinates of the element a pass reaches; records without positions
  // ignore it.
  virtual void set_element_position(gool::point) {}
  virtual uint32_t get_buttons() const { return 0; }
  virtual int32_t get_button() const { return int32_t(0x80000000u); }
  virtual float get_wheel_delta() const { return 0.0f; }
  virtual tool::handle<tool::resource> get_mouse_object() const { return {}; }
  // The element a mouse event is over the icon of; null for other events.
  virtual element* get_icon_element() const { return nullptr; }
  int get_flags() const { return flags; }
  virtual int get_key_code() const { return 0; }
  virtual void set_key_code(int) {}
  virtual int get_platform_key_code() const { return -1; }
  virtual int get_scroll_command() const { return 0; }
  virtual bool is_vertical_scroll() const { return true; }
  virtual int get_kind_number() const { return 0; }
  virtual bool is_change_event() const { return false; }
  virtual bool get_mouse_extra(int32_t&) const { return false; }
  virtual bool set_mouse_extra(int32_t) { return false; }
  // Whether part is the event-target part of the target element.
  virtual bool is_for_element(const event_target* part) const;

  // Whether the listener is to be called for this event, and the element it is given: the
  // target, or for a delegated listener the nearest element from the target up (within root,
  // else the target's document) that matches its selector (subscription.cpp).
  bool find_subscriber_target(const subscription& s, tool::handle<element>& current, element* root) const;

  // The window hit-test code that a handler of the mouse hit-test event left in the data.
  int get_hit_test_code() const;

  // The script object linked to this event, or null.
  event_proxy* script_proxy() const { return script_proxy_; }

  // Fields in the order the destructor releases them backwards: the name first, the target last.
  int code;
  tool::handle<element> target;
  tool::value data;
  // The modifier keys (key state): 0x1 Ctrl, 0x2 Shift, 0x4 Alt, 0x8 right Shift, 0x10 Meta,
  // 0x20 extended key, 0x40 touch. A new record starts with the recorded key state.
  int flags = 0;
  int status = 0;
  tool::handle<tool::resource> source_object;
  tool::ustring name;
  // The element whose script side is being offered the event; copies start without it.
  tool::handle<element> current_target;
  // Whether script may cancel the event: 1 when made, copied with it.
  uint8_t cancelable = 1;

protected:
  // The copy every clone starts from: no source object, no script object, a weak part of its own.
  event(const event& from);
  // Run first by the destructor of every kind, while the record is still whole: a linked script
  // object gets a clone of this event of the destructor's kind.
  void detach_script_proxy();

private:
  friend class event_proxy;
  const event_def* find_def() const;
  event_proxy* script_proxy_ = nullptr;
};

using event_handle = tool::handle<event>;

// The key state of the latest mouse input, which every new record starts with: one value for
// the process, written and read by the UI threads of every view, hence atomic.
void record_key_state(uint32_t key_state);
uint32_t recorded_key_state();

}  // namespace html
