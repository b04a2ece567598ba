// The behavior "calendar": a month calendar with four zoom levels (days, months, years,
// centuries). It owns the shared date and the four views, maps keys, the mouse and the wheel onto
// the current view, and raises "change" for the user's changes and "statechange" for zooming.
#pragma once

#include "html/behaviors/calendar_views.h"
#include "html/behaviors/ctl.h"

namespace html::behavior {

namespace control_type {
enum : int { date = 22 };
}

namespace calendar_mode {
enum : int { days = 0, months = 1, years = 2, century = 3 };
}

class calendar_ctl : public ctl, public view_parent {
public:
  explicit calendar_ctl(tool::chars name) : name_(name) {}

  tool::string get_name() const override { return name_; }
  int get_type() const override { return control_type::date; }
  void* get_passport(view* v, element* e) override;
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  bool is_focusable(const element* e) const override;
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override;
  bool set_text(view* v, element* e, tool::wchars text) override;
  int is_empty(const element*) const override { return date.is_valid() ? 0 : 1; }
  void on_language_changed(view* v, element* e) override;
  bool on_event(view* v, element* e, event& ev) override;
  bool on_key(view* v, element* e, event& ev) override;
  bool on_mouse(view* v, element* e, event& ev) override;

  void zoom_out(view* v, element* e, int steps) override;
  void zoom_in(view* v, element* e) override;
  void report_change(view* v, element* e, int reason) override;
  element* cell_at(element* e, element* target) override;

  // The mode's name ("days" to "century"), and setting it by name (false for any other text).
  tool::wchars mode_name() const;
  bool set_mode_by_name(tool::wchars name);
  // Moves the current cell by n cells with the script's reason; false without a view.
  bool step_cells(int n);

private:
  void initialise(view* v, element* e);
  void switch_view(view* v, element* e);
  // A date shown and made current without telling anybody.
  void show_date(view* v, element* e, const calendar_date& d);
  time_view* current() const { return views_[mode_].ptr(); }
  element* element_in_view() const;

  tool::string name_;
  element* element_ = nullptr;
  tool::handle<time_view> views_[4];
  int mode_ = calendar_mode::days;
  bool has_mode_ = false;
  bool pressed_ = false;
  int64_t zone_offset_ = 0;
};

// Makes the factory of a row of the calendar, date and time family.
void register_date_time_factories(const char* name);

}  // namespace html::behavior
