// The names of events: the table of every event the engine knows (a record's name is the first
// row of its group and code), the lookup of a name, and the grammar of event names with their
// phase mark, namespace and command prefixes ("~click.menu", "exec:save").
#pragma once

#include "tool/resource.h"
#include "tool/text/string.h"

namespace html {

class element;
class event_behavior;

// One row of the table: the name, a second (dashed) name, the group, the code and the reason
// (-1 matches any).
struct event_def {
  const char16_t* name;
  const char16_t* second_name;  // empty when the row has none
  int group;
  int code;
  int reason;
};

// The row of a name, compared without regard to case; null for a name the table lacks.
const event_def* find_event_def(tool::wchars name);
// The first row of a group and code whose reason matches; null when none does. A reason of
// 0xFFFFFFFF (none) takes the first row of the group and code.
const event_def* event_def_for(int group, int code, uint32_t reason);

// An event name taken apart: group and code -1 while unset; the command name of "exec:" and
// "check:"/"query:" names; for a custom event its name as written.
struct parsed_event_name {
  int group = -1;
  int code = -1;
  int reason = -1;
  bool sinking = false;
  tool::ustring event_name;
  tool::ustring name_space;
  tool::ustring command;
};
parsed_event_name parse_event_name(tool::wchars text);

// A behavior event named by text: the parsed code (0 when unset), the parsed event name and
// namespace; a name the table lacks makes a custom event.
tool::handle<event_behavior> make_behavior_event(element* target, tool::wchars name);

}  // namespace html
