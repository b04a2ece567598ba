// Behavior methods called by name: the element's controls (the window-level ones without an
// element) first, then the inspection methods every element answers.
#include <windows.h>

#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

// Answers a call by name, with true and the value in result when something took it. The controls
// are asked first, so one of them can answer even an underscored name before the built-in methods
// are compared.
bool view::call_behavior_method_by_name(element* e, tool::chars name, tool::slice<tool::value> args,
                                        tool::value& result) {
  method_params call;
  call.call_kind = method_params::by_name;
  call.name = tool::string(name);
  call.arguments = args;
  if (e ? e->call_behavior_method(this, call) : notify_window_ctls(call)) {
    result = std::move(call.result);
    return true;
  }
  // The length is tested before name[0], which an empty name does not have.
  if (!e || name.length == 0 || name[0] != '_') return false;
  if (name == tool::chars("_applied_style_rules_")) return e->matched_style_rules(this, result);
  if (name == tool::chars("_used_style_properties_")) {
    const style* s = e->get_style(this);
    if (!s) return false;
    s->definition(result);
    return true;
  }
  if (name == tool::chars("_notifyWinEvent")) {
    if (args.length != 1 || args[0].type() != tool::value::t_int) return false;
    // The element's uid goes out as the object id, with child id 0 for the object itself.
    // NotifyWinEvent returns nothing, so true means only that the event was raised.
    NotifyWinEvent(DWORD(args[0].get_int()), get_hwnd(), LONG(e->uid()), 0);
    result = tool::value::make_bool(true);
    return true;
  }
  return false;
}

}  // namespace html
