// The behavior "date": a date input. A CAPTION child edits day, month and year as three groups of
// a masked edit in the order of the user's locale, and a BUTTON child opens a calendar in a
// drop-down below the input. The control keeps the value, moves it between itself and the
// caption, steps the caption's groups with calendar carry, and raises one "change" per change
// the user makes.
#pragma once

#include "html/behaviors/ctl.h"
#include "html/behaviors/date_values.h"

namespace html::behavior {

class date_ctl : public ctl {
public:
  explicit date_ctl(tool::chars name) : name_(name) { subscriptions = default_subscriptions | subscription_methods; }

  tool::string get_name() const override { return name_; }
  int get_type() const override;
  bool attach(view* v, element* e) override;
  bool is_focusable(const element* e) const override;
  bool call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                           tool::value& out) override;
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override;
  int is_empty(const element*) const override { return date.is_complete() ? 0 : 1; }
  void on_language_changed(view* v, element* e) override;
  bool on_event(view* v, element* e, event& ev) override;
  bool on_command(view* v, element* e, event& ev) override;
  bool on_focus(view* v, element* e, event& ev) override;
  bool on_key(view* v, element* e, event& ev) override;
  bool on_mouse(view* v, element* e, event& ev) override;

  virtual bool show_popup_default(view* v, element* e);
  virtual void show_popup(view* v, element* e);
  virtual void hide_popup(view* v, element* e);

  // The drop-down's POPUP child; built on first use when create is set, else null without one.
  element* get_popup(view* v, element* e, bool create);
  // Shows the date in the caption (an invalid one as an empty caption) and keeps it as the value.
  void show_date(view* v, element* e, const calendar_date& d);
  // The caption's three groups into the record; true when all were read and make a valid date.
  bool read_caption(view* v, element* e, calendar_date& out);
  // The caption looks focused (its current group shown) while the input has the focus.
  void mirror_focus(view* v, element* e, bool focused, int reason);

  calendar_date date;
  calendar_date date_at_open;
  int64_t zone_offset = 0;

private:
  void build_structure(view* v, element* e);
  // The caption's group indices of day, month and year, from the locale's date order.
  void group_indices(element* e, int (&day_month_year)[3]) const;
  bool on_group_step(view* v, element* e, event& ev);
  bool on_calendar_change(view* v, element* e, event& ev);
  bool on_caption_change(view* v, element* e);
  bool popup_is_open(view* v, element* e);

  tool::string name_;
};

}  // namespace html::behavior
