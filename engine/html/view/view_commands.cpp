// Named commands sent through the view: asked first ("check:"), run ("exec:") only when some
// handler answered the query and did not report the command as unavailable.
#include "html/dom/element.h"
#include "html/view/event_command.h"
#include "html/view/view.h"

namespace html {

namespace {

void view_command_fill(event_command& r, element* source, tool::wchars name, const tool::value& value) {
  r.set_source(source);
  r.command_name = tool::ustring(name);
  r.command_value = value;
}

}  // namespace

bool view::query_command(element* source, element* target, tool::wchars name, tool::value& value) {
  tool::handle<view> keep(this);
  event_command r(target, event_command::type_check);
  view_command_fill(r, source, name, value);
  if (!send_event(r)) {
    value = tool::value();
    return false;
  }
  value = (r.code & event::not_available) ? tool::value::make_int(2) : r.command_value;
  return true;
}

bool view::check_and_exec_command(element* source, element* target, tool::wchars name, const tool::value& value) {
  tool::handle<view> keep(this);
  event_command r(target, event_command::type_check);
  view_command_fill(r, source, name, value);
  if (!send_event(r) || (r.code & event::not_available)) return false;
  event_command exec(target, event_command::type_exec);
  view_command_fill(exec, source, name, value);
  return send_event(exec);
}

}  // namespace html
