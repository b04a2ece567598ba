// The behavior "time": a time of day edited in a masked edit that its CAPTION child carries, with
// hour, minute and second groups (and AM/PM on a 12-hour clock) laid out after the locale, and
// "plus" and "minus" buttons that step the current group with carry into the next larger field.
#pragma once

#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/date_values.h"
#include "tool/time/date_format.h"
#include "tool/value/value.h"

namespace html::behavior {

namespace control_type {
enum : int { time = 23 };
}

// The shape of the group values: the locale's clock and whether seconds are shown.
struct time_layout {
  tool::time_format format;
  bool seconds = true;

  // The element's language and its "no-seconds" setting.
  static time_layout of(element* e);
  bool designator_before() const { return !format.hours_24 && format.marker_position == 1; }
  // Hour, minute and second, plus the designator on a 12-hour clock.
  size_t group_count() const { return (seconds ? 3 : 2) + (format.hours_24 ? 0 : 1); }
};

// Where the hour, minute and second are among the group values; -1 for one the layout does not
// report.
struct time_groups {
  int hour = -1;
  int minute = -1;
  int second = -1;
};

class time_ctl : public ctl {
public:
  explicit time_ctl(tool::chars name) : name_(name) {}

  tool::string get_name() const override { return name_; }
  int get_type() const override { return control_type::time; }
  bool attach(view* v, element* e) override;
  // Keys reach the caption through the input, which takes the focus unless disabled.
  bool is_focusable(const element* e) const override;
  bool call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                           tool::value& out) override;
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override;
  int is_empty(const element*) const override { return is_empty_time(time) ? 1 : 0; }
  void on_language_changed(view* v, element* e) override;
  bool on_event(view* v, element* e, event& ev) override;
  bool on_command(view* v, element* e, event& ev) override;
  bool on_focus(view* v, element* e, event& ev) override;
  bool on_key(view* v, element* e, event& ev) override;
  bool on_mouse(view* v, element* e, event& ev) override;

  // Outside 00:00:00 to 23:59:59, read as unsigned numbers, so an unset field is empty.
  static bool is_empty_time(const clock_time& t);
  static tool::value build_mask(const time_layout& layout);
  // Undefined for a designator position other than before or after.
  static tool::value time_to_group_values(const time_layout& layout, const clock_time& t);
  // The fields the values give (the rest stay -1) and where they are.
  static time_groups group_values_to_time(const time_layout& layout, const tool::value& values, clock_time& t);
  // The instant of the time's fields on the day of the parts, read as UTC, overflowing and
  // negative fields carried into the larger ones; false when the ticks cannot hold it.
  static bool instant_on(const tool::date_time::parts& day, const clock_time& t, tool::date_time& out);
  // The time with the group stepped as the masked edit asks (step -2 to 2); false when the group
  // is none of hour, minute or a shown second.
  static bool step_group(const time_layout& layout, tool::value& values, uint32_t request);

  void build_content(view* v, element* e);
  void show_time(view* v, element* e, const clock_time& t);
  void apply_time(view* v, element* e, const clock_time& t);
  // The caption's time; true only for a time of day.
  bool read_time(view* v, element* e, clock_time& out) const;

  clock_time time{-1, -1, -1, 0};
  int64_t zone_offset = 0;

private:
  void forward_focus(view* v, element* e, bool focus_in, int cause);
  void select_default_group(view* v, element* e);
  bool press_caption_key(view* v, element* e, int key);
  clock_time unset_time() const { return clock_time{-1, -1, -1, zone_offset}; }

  tool::string name_;
};

using time_ctl_factory = named_ctl_factory<time_ctl>;

}  // namespace html::behavior
