// The spelling part of the text editors' context menus: a menu opened from the keyboard placed
// at the caret, the checker's proposals for a misspelled word as "replacement" items, and the
// replacement a chosen item carries.
#pragma once

#include "html/dom/element.h"
#include "tool/text/spell_checker.h"

namespace html {
class event;
class view;
}  // namespace html

namespace html::behavior {

// Unless the setup's data places the menu already (an "x" item), it goes to the point, in view
// pixels.
void place_menu_unless_placed(view* v, event& ev, gool::point at);
// The checker's proposals as LI items of class "replacement" holding the word, inserted from
// the index on in their order.
void insert_replacements(view* v, element* into, int at, const tool::array<tool::ustring>& proposals);
// The item a menu "click" chose when it is a replacement, else null.
element* chosen_replacement(const event& ev);

}  // namespace html::behavior
