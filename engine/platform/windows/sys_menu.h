// Native menus from markup: "sys-menu" builds a menu from an element's children ("li" items,
// "li" with a "menu" child as sub-menus, "hr" separators, "splitter" column breaks) and
// "sys-menu-bar" installs such a menu as its window's menu bar. A command from the bar comes
// back as a posted "click" on the element that made the item.
//
// Item identifiers are numbered per menu bar, not taken from the elements' unique ids: 16 bits
// of those ids collide, and a collision sent the click to the wrong element. A sub-menu reached
// from a bar numbers its items in the bar's numbering; an element keeps its number across
// rebuilds.
#pragma once

#include <windows.h>

#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"
#include "tool/weak.h"

namespace html {
class element;
class view;
}  // namespace html

namespace html::behavior {

// The command identifiers of one menu bar's items, each with the element that made it.
class menu_item_ids : public tool::resource {
public:
  // The element's identifier, numbered on first sight; 0 when all 65,535 are taken by living
  // elements.
  uint16_t id_of(element* e);
  // The living element numbered so; null for none.
  element* element_of(uint16_t id) const;

private:
  struct entry {
    uint16_t id;
    tool::weak_handle<element> item;
  };
  tool::array<entry> entries;
};

class sys_menu_ctl : public ctl {
public:
  sys_menu_ctl();
  tool::string get_name() const override { return "sys-menu"; }
  int get_type() const override { return 29; }
  bool attach(view* v, element* e) override;
  // Content changes rebuild the menu; an access key posts a click to its element.
  bool on_event(view* v, element* e, event& ev) override;

  // Builds or rebuilds the native menu from the element's children, reusing its handle.
  void build(view* v, element* e);
  // Routes a command to the item's element as a posted "click"; true when it named one.
  bool route_command(view* v, WPARAM wparam);
  // The sub-menu's items join the bar's numbering (rebuilt when it changes).
  void use_ids(view* v, element* e, menu_item_ids* bar_ids);

  HMENU menu = nullptr;

protected:
  tool::handle<menu_item_ids> ids;

private:
  bool insert_item(view* v, element* child, UINT position, bool column_break);
};

class sys_menu_bar_ctl final : public sys_menu_ctl {
public:
  tool::string get_name() const override { return "sys-menu-bar"; }
  int get_type() const override { return 28; }
  // Becomes its window's menu bar; a window without a menu gets the one built here.
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
};

// The factory of a control of the family: a new control of that kind for any element.
template <class Control>
class sys_menu_family_factory final : public ctl_factory {
public:
  tool::handle<ctl> create(element*) override { return new Control(); }
};
using sys_menu_ctl_factory = sys_menu_family_factory<sys_menu_ctl>;
using sys_menu_bar_ctl_factory = sys_menu_family_factory<sys_menu_bar_ctl>;

// The element's behavior of the sys-menu family, or null.
sys_menu_ctl* find_sys_menu(element* e);

// Registers the "sys-menu" and "sys-menu-bar" factories.
void register_sys_menu_factories();

}  // namespace html::behavior
