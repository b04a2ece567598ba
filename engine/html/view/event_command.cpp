// Command event records and their names.
#include "html/view/event_command.h"

#include "html/dom/element.h"
#include "tool/format/format.h"

namespace html {

event_command::event_command(element* target, int code) : event(target, code) {}

event_command::event_command(const event_command& from) = default;

// Detaching belongs in this destructor: here clone still builds an event_command, with the source,
// name and value intact.
event_command::~event_command() { detach_script_proxy(); }

tool::handle<event> event_command::clone() const { return new event_command(*this); }

void event_command::set_source(element* e) { source = e; }

tool::ustring event_command::get_event_name() const {
  // The type is masked, so phase bits don't matter: a sinking exec has code 0x8001, and 0x8001 &
  // 0xFFF is 1.
  switch (get_type()) {
    case type_check: return tool::format(u"check:%s", command_name.c_str());
    case type_exec: return tool::format(u"exec:%s", command_name.c_str());
    default: return {};
  }
}

}  // namespace html
