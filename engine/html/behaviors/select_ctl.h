// The list box "select": its items are descendant elements (OPTION, or elements whose role is
// "option"); it keeps one current option (the keyboard cursor, ":current") and one selected
// option (its value is the list's, ":checked") in the options' state bits, moves them by keys,
// type-ahead and the mouse, and posts "change" when the user changed the selection.
#pragma once

#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "tool/value/value.h"

namespace html {
class event;
}

namespace html::behavior {

namespace control_type {
enum : int { select = 8, multiple_select = 9, tree_view = 41 };
}

namespace select_reason {
enum : int { mouse = 0, keyboard = 1, child = 2, icon = 3 };
}

// An OPTION or an element whose role is "option", and not disabled.
bool is_option(view& v, element* e);
// An option that is also visible: the items of the list.
bool is_option_item(view& v, element* e);

// The element's first laid-out child element, or null.
element* first_rendered_element(element* e);

// The parser of option values that the list's "as" names: "integer", "numeric", "float",
// "auto", else text.
using option_value_parser = tool::value (*)(tool::wchars text);
option_value_parser value_parser_for(tool::wchars as);
// An option's value: its "value" attribute parsed, else its "key", else its trimmed text.
tool::value option_value_of(view* v, element* option, option_value_parser parse);

class select_ctl : public ctl {
public:
  explicit select_ctl(tool::chars name) : name_(name) { subscriptions = default_subscriptions | subscription_methods; }

  tool::string get_name() const override { return name_; }
  int get_type() const override { return control_type::select; }
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  bool is_focusable(const element*) const override { return true; }
  bool get_accessible_focus(view* v, element* e, element*& out) override;
  bool get_value_text(view* v, element* e, tool::ustring& out) override;
  bool get_intrinsic_width(view* v, element* e, int& out) override;
  bool get_intrinsic_height(view* v, element* e, int& out) override;
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override;
  element* get_target_element(element* e) override { return e; }
  bool on_event(view* v, element* e, event& ev) override;
  bool on_command(view* v, element* e, event& ev) override;
  bool on_focus(view* v, element* e, event& ev) override;
  // Navigation (select_navigation.cpp).
  bool on_key(view* v, element* e, event& ev) override;
  bool on_mouse(view* v, element* e, event& ev) override;

  // 0 single, 1 multiple, 2 check marks: which mouse rule picks options.
  virtual int selection_kind() const { return 0; }
  virtual bool set_current_option(view* v, element* list, element* option, int modifiers, int mode);
  virtual bool navigate(view* v, element* list, int code, int modifiers, int reason);
  virtual bool type_ahead(view* v, element* list, char16_t c);
  virtual bool clear_selection(view* v, element* list, bool with_anchor);
  virtual void notify_change(view* v, element* list, element* option, int reason);
  virtual bool notify_changing(view* v, element* list, element* option, int reason);
  virtual void notify_option_checked(view* v, element* list, element* option, bool checked);
  virtual void change_option_state(view* v, element* list, element* option, uint64_t set, uint64_t clear);
  virtual bool set_selected_option(view* v, element* option);
  virtual element* get_selected_option() const { return selected_.ptr(); }
  element* get_current_option() const { return current_.ptr(); }
  // The element the control is attached to; null while detached.
  element* list_element() const { return element_; }

  // ---- The script class "select" (select_script.cpp) ----
  void* get_passport(view* v, element* e) override;
  // The first item whose option value equals the value loosely; null when there is none, the
  // value is undefined or the list is in no view.
  element* option_by_value(const tool::value& wanted) const;

  tool::value option_value(view* v, element* option) const;
  element* first_option(view* v, element* list) const;
  element* last_option(view* v, element* list) const;
  element* option_at_or_above(view* v, element* list, element* from) const;
  // The item after (or before) the element in the rendered walk; null at the end.
  element* step_item(view* v, element* list, element* from, bool forward) const;
  bool is_popup_list(element* list) const;

protected:
  // The mouse on an item: the single rule, or the rule of the selection kind.
  virtual bool on_option_mouse(view* v, element* list, event& ev, element* item);
  // Sends "statechange" to the option.
  void notify_option_state(view* v, element* option, int reason);

  // ---- Lists whose value is the set of checked options (select_checked_sets.cpp) ----
  // Every item with "selected" becomes checked and the first of them current; no event.
  void attach_checked(view* v, element* list);
  // Checks the options of the value, or of each item of an array; always true.
  bool set_checked_value(view* v, element* list, const tool::value& val);
  // The checked leaf options' values in document order; undefined when none is checked.
  void get_checked_value(view* v, element* list, tool::value& out) const;
  void toggle_checked(view* v, element* list, element* option);
  bool multiple_option_mouse(view* v, element* list, event& ev, element* item);
  bool checkmark_option_mouse(view* v, element* list, event& ev, element* item);
  void clear_stray_current(view* v, element* list);
  void scroll_option_into_view(view* v, element* list, element* option);
  bool page(view* v, element* list, bool down, element*& target) const;

  tool::string name_;
  element* element_ = nullptr;
  tool::weak_handle<element> current_;
  tool::weak_handle<element> selected_;
  bool notifying_ = false;
  // An option other than the current one may hold the current bit: the next move clears it.
  bool stray_current_ = true;
  option_value_parser value_parser_ = nullptr;
  bool (*is_item_)(view&, element*) = is_option_item;
};

// The makers of the rows "select" to "tree-checkmarks".
void register_select_behaviors(const char* name);

}  // namespace html::behavior
