// Menus: ordinary elements made interactive by four controls. A menu follows the pointer and
// the keys and may be shown as a popup; a menu bar drops its items' menus down; a popup-menu
// element opens a menu when clicked; a popup selector shows the chosen item in its caption.
// They keep almost nothing of their own: the current item is the element with the "current"
// state, an open menu has the "popup" state, and delays are element timers of the view.
#pragma once

#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "tool/functor.h"

namespace html {
class event;
}

namespace html::behavior {

namespace control_type {
enum : int { menu_bar = 28, menu = 29, popup_menu = 30 };
}

// The element timers of the menus, all of the view's kind.
namespace menu_timer {
enum : uint64_t { open_submenu = 1, close_submenu = 2 };
}

// ---- The menu vocabulary (menu_items.cpp) ----
// An LI, an element whose "role" setting is "menu-item" or an OPTION of a MENU, not disabled.
bool is_menu_item(view* v, element* e);
// A menu item that is visible up to its root.
bool is_visible_menu_item(view* v, element* e);
// The first MENU in the item's subtree; null when none.
element* find_submenu(view* v, element* item);
// The visible items of the menu in document order, nested menus not entered.
void collect_visible_items(view* v, element* menu, element_list& out);
bool menu_contains_item(view* v, element* menu, element* e);
// The element or its nearest ancestor that is one of the menu's visible items; null when none.
element* find_menu_item_of(view* v, element* menu, element* e);
// The first visible item of the menu that is current; null when none.
element* find_current_item(view* v, element* menu);
// With the flag clear, the menu's first item anywhere below it becomes current; with it set (or
// with no item) the menu itself does.
void mark_first_current(view* v, element* menu, bool flag);
// Before a menu shows: no item is current, and items with a submenu carry an empty "popup"
// attribute, the others none.
void prepare_menu_items(view* v, element* menu);
// Whether the element is shown as a popup.
inline bool is_open(const element* e) { return e && e->has_state(state::popup); }
// Prepares the submenu and shows it anchored at the item by the placement code.
bool show_submenu(view* v, element* item, element* submenu, int placement);
// The element the popup whose root is the menu belongs to; null when it is not shown.
element* popup_owner_of(element* menu);
// Whether the element carries a control of the kind.
bool has_control_type(const element* e, int type);
// Focus went from an open popup to an element outside it (following popup owners).
bool focus_left_popup(view* v, element* popup, const event& ev);
// The open, keyboard-entered submenu of the current item takes the key first; the current item
// itself does when it has no submenu.
bool forward_key_to_current(view* v, element* current, event& ev);

// A menu element ("menu").
class menu_ctl : public ctl {
public:
  explicit menu_ctl(tool::chars name) : name_(name) {}
  tool::string get_name() const override { return name_; }
  int get_type() const override { return control_type::menu; }
  bool on_timer(view* v, element* e, uint64_t key, uint32_t kind) override;
  bool is_focusable(const element* e) const override;
  element* get_target_element(element* e) override { return e; }
  bool on_focus(view* v, element* e, event& ev) override;
  bool on_key(view* v, element* e, event& ev) override;
  bool on_mouse(view* v, element* e, event& ev) override;

  // Posts 10 for the item that became current.
  virtual void notify_current(view* v, element* menu, element* item, bool by_keyboard);
  // An item without a submenu is clicked (11), the menus up the chain close and the owner hears
  // 34; an item with a closed submenu opens it. Always true.
  virtual bool activate_item(view* v, element* menu, element* item, int flag);
  virtual int submenu_placement() const { return 25; }

  // By keyboard nothing opens at once; by pointer an item's submenu shows. False when the item
  // was current already.
  bool set_current_item(view* v, element* menu, element* item, bool by_keyboard);
  // The next (or previous) visible item becomes current, wrapping; true when there was one.
  bool move_current(view* v, element* menu, bool forward);

private:
  bool on_key_down(view* v, element* menu, element* current, event& ev);
  tool::string name_;
};

// A horizontal bar whose items drop menus down ("menu-bar").
class menu_bar_ctl : public ctl {
public:
  explicit menu_bar_ctl(tool::chars name) : name_(name) {}
  tool::string get_name() const override { return name_; }
  int get_type() const override { return control_type::menu_bar; }
  bool is_focusable(const element* e) const override;
  element* get_target_element(element* e) override { return e; }
  bool on_event(view* v, element* e, event& ev) override;
  bool on_key(view* v, element* e, event& ev) override;
  bool on_mouse(view* v, element* e, event& ev) override;

  virtual int submenu_placement() const { return 18; }
  // Shows the item's closed submenu, entered by keys; select_menu makes the submenu itself
  // current, so that a following Down selects its first item.
  virtual void open_item_popup(view* v, element* bar, element* item, int flag, bool select_menu);

  // With open, the old item's open menu closes and the new one's opens once the event is done.
  void set_current_item(view* v, element* bar, element* item, int flag, bool open);
  bool move_current(view* v, element* bar, bool forward);

  // Opens the item's menu after the event being handled.
  class delayed_show_popup : public tool::functor {
  public:
    delayed_show_popup(menu_bar_ctl* control, view* v, element* bar, element* item, bool flag, bool select_menu)
        : control(control), v(v), bar(bar), item(item), flag(flag), select_menu(select_menu) {}
    bool invoke() override {
      control->open_item_popup(v, bar.ptr(), item.ptr(), flag, select_menu != 0);
      return true;
    }
    tool::handle<menu_bar_ctl> control;
    view* v;
    element_handle bar, item;
    uint8_t flag, select_menu;
  };

private:
  void queue_show_popup(view* v, element* bar, element* item, int flag);
  void leave(view* v, element* bar);
  tool::string name_;
  // The item the keys started from; scripts may remove it, so it is held weakly.
  tool::weak_handle<element> remembered_item;
};

// An element that opens a popup menu when clicked ("popup-menu").
class popup_menu_ctl : public ctl {
public:
  explicit popup_menu_ctl(tool::chars name) : name_(name) {}
  ~popup_menu_ctl() override;
  tool::string get_name() const override { return name_; }
  int get_type() const override { return control_type::popup_menu; }
  bool on_timer(view* v, element* e, uint64_t key, uint32_t kind) override;
  bool on_method_call(view* v, element* e, method_params& call) override;
  element* get_target_element(element* e) override { return e; }
  bool on_event(view* v, element* e, event& ev) override;
  bool on_focus(view* v, element* e, event& ev) override;

  virtual void prepare_items(view* v, element* e, element* menu);
  virtual void show_menu(view* v, element* e, bool select_menu);
  // The menu it opens: cached, else its first "popup" or "menu" child, else the one its "menu"
  // setting selects, else what a "popuprequest" handler supplies.
  virtual element* get_popup(view* v, element* e);
  virtual element* get_current_item(view* v, element* e);

protected:
  tool::string name_;
  // Between the menu's showing and 400 ms after its dismissal: a click then does not reopen it.
  int32_t recently_shown = 0;
  element_handle popup;
};

// A popup menu element that shows the chosen item in its caption and carries its value
// ("popup-selector").
class popup_selector_ctl : public popup_menu_ctl {
public:
  using popup_menu_ctl::popup_menu_ctl;
  bool attach(view* v, element* e) override;
  bool get_intrinsic_width(view* v, element* e, int& out) override;
  bool is_focusable(const element*) const override { return true; }
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override;
  bool on_event(view* v, element* e, event& ev) override;
  void prepare_items(view* v, element* e, element* menu) override;

private:
  void sync_caption(view* v, element* e);
  // The first item of the menu whose "value" is the text; null when none.
  element* item_of_value(view* v, element* menu, const tool::ustring& value);
  void choose(view* v, element* e, element* item);
};

// The maker of the rows "menu-bar" to "popup-selector".
void register_menu_behaviors(const char* name);

}  // namespace html::behavior
