// Listener registrations: which events reach a listener (group and code, phase, command,
// reason, custom name and namespace), which element a delegated listener is given, and which
// listeners a removal by name selects.
#pragma once

#include <cstdint>

#include "tool/function_ref.h"
#include "tool/resource.h"
#include "tool/text/string.h"
#include "tool/value/value.h"
#include "tool/weak.h"

namespace html {

class element;
class event;
class event_target;

class subscription : public tool::resource {
public:
  // A record parsed from an event name, for patterns and events built from names.
  explicit subscription(tool::wchars name);
  // A listener record: the handler held, the selector kept, the name parsed.
  subscription(const tool::value& handler, tool::wchars name, tool::wchars selector);

  tool::chars get_type_name() const override { return tool::chars("html.subscription"); }

  // Whether the event reaches this listener.
  bool accepts(const event& e) const;
  // Whether this listener is selected by a pattern parsed from a name given to a removal.
  bool matches(const subscription& pattern) const;

  int32_t group = -1;
  int32_t code = -1;
  int32_t reason = -1;
  tool::ustring event_name;
  tool::ustring name_space;
  tool::ustring selector;
  tool::ustring command_name;
  uint8_t capture = 0;
  uint8_t once = 0;
  uint8_t passive = 0;
  uint8_t self_only = 0;
  // Added for a handler property of a rendered vnode: later renders replace its handler.
  uint8_t property_handler = 0;
  tool::weak_handle<tool::weakable> weak_slot;
  tool::value handler;
  // The serial of the script context that added the listener, 0 for native code: a document's
  // unload removes its own scripts' listeners by it, whatever form their handlers take.
  uint64_t adding_context = 0;

private:
  void parse(tool::wchars name);
};

// Whether every non-empty "."-separated piece of components is one of the pieces of set; an
// empty set gives false.
bool namespace_contains(tool::wchars components, tool::wchars set);

// The owner's side of listener registrations. Options: byte 0 capture, byte 1 once, byte 2
// passive, any bit above the low 32 self only. Names separated by single spaces make one record
// each, announced to the owner element (when there is one) and appended to the owner's list,
// marked with the script context that added it and the object it was added for (when given);
// answers how many were added.
int add_subscriptions(event_target& owner, element* owner_element, const tool::value& handler, tool::wchars names,
                      tool::wchars selector, uint64_t options, uint64_t adding_context = 0,
                      tool::weakable* added_for = nullptr);
// Removes, from the last to the first, the listeners the test selects; answers how many went.
int remove_subscriptions_where(event_target& owner, tool::function_ref<bool(const subscription&)> selected);
// Removes the listeners that the name pattern selects; answers how many went.
int remove_subscriptions(event_target& owner, tool::wchars pattern_name);
// Removes the listeners that the script context with this serial added; answers how many went.
int remove_subscriptions_added_by(event_target& owner, uint64_t adding_context);
// Removes the listeners added for the object named by their weak slot; answers how many went.
int remove_subscriptions_for(event_target& owner, const tool::weakable* added_for);

}  // namespace html
