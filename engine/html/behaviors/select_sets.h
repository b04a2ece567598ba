// The lists whose value is a set of options: "select-multiple", where Control toggles and Shift
// checks a range from the anchor, and "select-checkmarks", where each option has its own check
// mark and moving the current option checks nothing.
#pragma once

#include "html/behaviors/select_ctl.h"

namespace html::behavior {

// What both lists share: attach, value and control type.
class select_set_ctl : public select_ctl {
public:
  using select_ctl::select_ctl;
  int get_type() const override { return control_type::multiple_select; }
  bool attach(view* v, element* e) override {
    attach_checked(v, e);
    return true;
  }
  bool set_value(view* v, element* e, const tool::value& val) override { return set_checked_value(v, e, val); }
  bool get_value(view* v, element* e, tool::value& out) override {
    get_checked_value(v, e, out);
    return true;
  }
};

class select_multiple_ctl : public select_set_ctl {
public:
  using select_set_ctl::select_set_ctl;
  int selection_kind() const override { return 1; }
  bool set_current_option(view* v, element* list, element* option, int modifiers, int) override {
    return select_with_modifiers(v, list, option, modifiers);
  }
  element* get_selected_option() const override { return current_.ptr(); }
  bool set_selected_option(view* v, element* option) override;

  // Control alone toggles the option, Shift checks from the anchor to it, else it alone is
  // checked; it becomes current either way.
  bool select_with_modifiers(view* v, element* list, element* option, int modifiers);
  // Checks every item from the earlier to the later of the two, both included.
  void check_range(view* v, element* list, element* anchor, element* option);
};

class select_checkmarks_ctl : public select_set_ctl {
public:
  using select_set_ctl::select_set_ctl;
  int selection_kind() const override { return 2; }
  bool set_current_option(view* v, element* list, element* option, int modifiers, int) override {
    return select_ctl::set_current_option(v, list, option, modifiers, 0);
  }
  bool on_key(view* v, element* e, event& ev) override;

private:
  // Checks every item when the first is unchecked, else unchecks them all; no event.
  void check_all(view* v, element* list);
};

}  // namespace html::behavior
