// The states of a menu's command items, asked of the element the menu is shown for just
// before the menu opens: each item's command is routed as a "check" command event.
#pragma once

namespace html {

class element;
class view;

// Every element below the menu with a "command" attribute asks the target about its command;
// an answer sets the item's disabled state (bit 1 of the result, or the command reported as
// not available) and its checked state (bit 0). Each item is restyled, answered or not.
void update_menu_command_states(view* v, element* menu, element* target);

}  // namespace html
