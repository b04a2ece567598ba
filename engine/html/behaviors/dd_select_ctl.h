// The dropdown select: a caption showing the chosen option, a drop button and a popup list (a
// select list living in a popup element). The dropdown opens and closes the list, mirrors its
// chosen option in the caption and turns the list's notifications into its own "change". A
// caption carrying the "edit" behavior makes it an editable combo box. The multi-select
// dropdown adds a counter of the further checked options.
#pragma once

#include "html/behaviors/ctl.h"
#include "html/behaviors/select_ctl.h"
#include "html/dom/element.h"

namespace html::behavior {

namespace control_type {
enum : int { dropdown = 10 };
}

// The dropdown's own request to open, posted by a press on its parts.
namespace dropdown_code {
enum : int { popup_dismissed = 9, open_request = 184 };
}

class dd_select_ctl : public ctl {
public:
  explicit dd_select_ctl(tool::chars name) : name_(name) { subscriptions = default_subscriptions | subscription_methods; }

  // ---- Structure (dd_select_structure.cpp) ----
  tool::string get_name() const override { return name_; }
  int get_type() const override { return control_type::dropdown; }
  bool is_atomic(const element*) const override { return true; }
  bool is_accessible_container(view*, element*) override { return true; }
  bool is_editable(element*) override { return editable(); }
  bool is_focusable(const element*) const override { return !editable(); }
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  element* get_list_element() override { return popup_.ptr(); }
  element* get_owner_element(element* e) override { return popup_ ? popup_.ptr() : e; }
  bool get_value(view* v, element* e, tool::value& out) override;
  bool set_value(view* v, element* e, const tool::value& val) override;
  int is_empty(const element* e) const override;
  bool get_value_text(view* v, element* e, tool::ustring& out) override;
  bool get_intrinsic_width(view* v, element* e, int& out) override;
  bool call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                           tool::value& out) override;
  bool get_accessible_children(view* v, element* e, tool::array<tool::handle<node>>& out) override;
  bool get_accessible_state(view* v, element* e, uint64_t& bits) override;
  void* get_passport(view* v, element* e) override;

  virtual bool keeps_popup_on_pick() const { return false; }
  virtual bool has_placeholder() const { return has_placeholder_; }
  // Parts beside the caption and the button; none here.
  virtual void build_extras(view*, element*) {}
  // The target lies in a part whose press opens the popup.
  virtual bool is_part_target(view* v, element* e, element* target);
  // The caption shows the chosen option; true when the option changed.
  virtual bool update_caption(view* v, element* e);

  void show_popup(view* v, element* e, bool focus);
  void hide_popup(view* v, element* e, bool focus);
  element* find_selected_option(view* v, element* popup, bool no_fallback) const;
  bool popup_is_open(element* e) const;
  element* dropdown_element() const { return element_; }
  element* popup_list() const { return popup_.ptr(); }

  // ---- Interaction (dd_select_interaction.cpp) ----
  bool on_event(view* v, element* e, event& ev) override;
  bool on_command(view* v, element* e, event& ev) override;
  bool on_mouse(view* v, element* e, event& ev) override;
  bool on_key(view* v, element* e, event& ev) override;
  bool on_focus(view* v, element* e, event& ev) override;

protected:
  // The caption carries an "edit" behavior: an editable combo box.
  virtual bool editable() const;
  // The parts the caption and the counter sit between, found or made.
  void build_structure(view* v, element* e);
  void mirror_option(view* v, element* source);
  // The list's widest line plus the button and the caption's edges; false without the parts.
  bool parts_width(view* v, int& out);
  bool on_behavior_event(view* v, element* e, event& ev);
  bool within_reopen_guard(view* v) const;
  void refresh_after_handlers(view* v, element* e);
  bool on_open_key(view* v, element* e, event& ev);
  bool on_closed_key(view* v, element* e, event& ev);
  void restyle_caption(view* v);
  void mark_list_shown(bool shown);
  // Opening puts the list's cursor on the option the caption shows.
  virtual void point_list_at_current(view* v, element* popup);

  tool::string name_;
  element* element_ = nullptr;
  element_handle caption_;
  element_handle button_;
  tool::weak_handle<element> popup_;
  element_handle current_option_;
  element_handle option_at_open_;
  element_handle pending_option_;
  bool has_placeholder_ = false;
  // The view's tick count at the last dismissal (at least 1); 0 once the popup opens again.
  uint32_t popup_closed_at_ = 0;
  option_value_parser value_converter_ = nullptr;
};

class dd_multi_select_ctl : public dd_select_ctl {
public:
  using dd_select_ctl::dd_select_ctl;

  void detach(view* v, element* e) override;
  void build_extras(view* v, element* e) override;
  bool is_part_target(view* v, element* e, element* target) override;
  bool update_caption(view* v, element* e) override;
  bool get_intrinsic_width(view* v, element* e, int& out) override;
  bool get_value(view* v, element* e, tool::value& out) override;

protected:
  bool editable() const override { return false; }
  void point_list_at_current(view* v, element* popup) override;

private:
  element_handle counter_;
};

}  // namespace html::behavior
