// Command states of menu items, gathered by routing a check command per item.
#include "html/view/menu_commands.h"

#include "html/dom/element.h"
#include "html/dom/element_walker.h"
#include "html/markup/attribute_names.h"
#include "html/view/dispatch.h"
#include "html/view/event_command.h"
#include "html/view/view.h"

namespace html {

namespace {

void apply_command_answer(view* v, element* item, const event_command& ev) {
  int32_t answer = ev.command_value.get_int32();
  bool disabled = (ev.code & event::not_available) || (answer & 2);
  if (disabled)
    item->set_state(v, state::disabled);
  else
    item->clear_state(v, state::disabled);
  if (answer & 1) {
    item->set_state(v, state::checked);
    item->clear_state(v, state::unchecked);
  } else {
    item->clear_state(v, state::checked);
  }
}

}  // namespace

void update_menu_command_states(view* v, element* menu, element* target) {
  uint32_t command_attribute = attribute_id_of_cstr("command");
  for (element* item = next_element_in_order(menu, menu); item; item = next_element_in_order(item, menu)) {
    tool::ustring command;
    if (!item->attributes.try_get(command_attribute, command)) continue;
    element_handle hold(item);
    tool::handle<event_command> ev(new event_command(target, event_command::type_check));
    ev->set_source(item);
    ev->command_name = command;
    dispatch_context routing(v);
    if (routing.dispatch_command_event(target, *ev) && !ev->command_value.is_undefined()) apply_command_answer(v, item, *ev);
    item->internal_flags |= flag::states_changed;
    item->request_restyle(v);
  }
}

}  // namespace html
