// The calendar's four views (days of a month, months of a year, years around a decade, decades
// around a century): each writes the markup of its grid and moves the current cell over it. They
// share the calendar's date through the view_parent interface, which the calendar implements.
#pragma once

#include "html/behaviors/calendar_markup.h"
#include "html/behaviors/date_values.h"
#include "tool/resource.h"

namespace html {
class element;
class event;
class view;
}  // namespace html

namespace html::behavior {

// Why a cell became current: a click on a day, the keyboard, the wheel, the arrows, the footer
// and script steps, or a change nobody is told of.
namespace calendar_reason {
enum : int { silent = -1, click = 0, keyboard = 1, stepping = 2 };
}

// The date of year, month and day with overflowing fields carried (day 0 is the last of the
// month before), in the zone given.
calendar_date carried_date(int32_t year, int32_t month, int32_t day, int64_t zone_offset);
// 0 (Monday) to 6 (Sunday).
int day_of_week(const calendar_date& d);
// The first cell of a month's grid: the 1st, or the last day before it that starts a week.
calendar_date first_grid_day(int32_t year, int32_t month, int first_day, int64_t zone_offset);
// "%04u-%02u-%02u", the form of a cell's "value"; appended as " value=" and that.
tool::ustring cell_value_text(const calendar_date& d);
void append_cell_value(markup_buffer& out, const calendar_date& d);
void append_number(markup_buffer& out, int64_t n);
// Whether a precedes b (year, month, day).
bool is_before(const calendar_date& a, const calendar_date& b);
bool same_day(const calendar_date& a, const calendar_date& b);

class view_parent {
public:
  calendar_date date;  // the date the views show and move
  // Post the request to show a coarser view (1 or 2 steps), or the next finer one.
  virtual void zoom_out(view* v, element* e, int steps) = 0;
  virtual void zoom_in(view* v, element* e) = 0;
  // Post a "change" with the reason.
  virtual void report_change(view* v, element* e, int reason) = 0;
  // The nearest cell, header cell or caption from the target up to the calendar's element.
  virtual element* cell_at(element* e, element* target) = 0;

protected:
  ~view_parent() = default;
};

class time_view : public tool::resource {
public:
  explicit time_view(view_parent* parent) : parent(parent) {}

  // The caption, the grid and the footer of the period of the date.
  virtual void generate(view* v, element* e, const calendar_date& shown, markup_buffer& out) = 0;
  // A click or double click on a cell or the caption; false when not handled.
  virtual bool on_click(view* v, element* e, element* cell, event& ev, int reason);
  // The main button went down on a cell or moved over one.
  void on_press(view* v, element* e, element* cell, int reason);
  virtual void write_header(element* e, markup_buffer& out, const calendar_date& shown) = 0;
  virtual void select_last(view* v, element* e, int reason) = 0;
  virtual void select_first(view* v, element* e, int reason) = 0;
  virtual void move_by(view* v, element* e, int count, int reason) = 0;
  // The previous (direction < 0) or next period, or the next larger one.
  void step(view* v, element* e, int direction, int reason) { page(v, e, direction, period_months(false), reason); }
  void step_large(view* v, element* e, int direction, int reason) { page(v, e, direction, period_months(true), reason); }
  virtual int row_length() const { return 4; }
  // Brings the content to the period of the date.
  virtual void refresh(view* v, element* e, const calendar_date& d) { render(v, e, d); }
  // Makes the cell of the date (of its month, in the month view) current; the date becomes the
  // shared one.
  void select_date(view* v, element* e, const calendar_date& d, int reason);
  // Replaces the element's content by the view's markup for the date (today when not valid).
  void render(view* v, element* e, const calendar_date& shown);

protected:
  // The class of the view's cells: "day", "month", "year" or "decade".
  virtual const char16_t* cell_class() const = 0;
  // Months a step (or a large step) moves by.
  virtual int period_months(bool large) const = 0;
  // The zoom-out steps a click on the caption asks for (0: none); the target is the clicked
  // element.
  virtual int caption_zoom(element* target) const { return 1; }
  // The date a cell of this date carries in its "value": the month view's cells carry the 1st.
  virtual calendar_date cell_date_of(const calendar_date& d) const { return d; }
  // A click on a cell: the day view selects it, the others zoom in on it.
  virtual void on_cell_click(view* v, element* e, const calendar_date& d, int reason);

  void write_caption(element* e, markup_buffer& out, const calendar_date& shown);
  // The caption's year button.
  static void write_year_button(markup_buffer& out, int32_t year);
  void write_footer(element* e, markup_buffer& out);
  // A cell's date, read from its "value" in the calendar's zone.
  calendar_date date_of_cell(element* cell) const;
  calendar_date today() const;
  void page(view* v, element* e, int direction, int months, int reason);

  view_parent* parent;
};

class day_view : public time_view {
public:
  using time_view::time_view;
  void generate(view* v, element* e, const calendar_date& shown, markup_buffer& out) override;
  void write_header(element* e, markup_buffer& out, const calendar_date& shown) override;
  void select_last(view* v, element* e, int reason) override;
  void select_first(view* v, element* e, int reason) override;
  void move_by(view* v, element* e, int count, int reason) override;
  int row_length() const override { return 7; }
  void refresh(view* v, element* e, const calendar_date& d) override;

  int32_t last_day = 0;  // the last day of the month shown

protected:
  const char16_t* cell_class() const override { return u"day"; }
  int period_months(bool large) const override { return large ? 12 : 1; }
  int caption_zoom(element* target) const override;
  void on_cell_click(view* v, element* e, const calendar_date& d, int reason) override;
};

class month_view : public time_view {
public:
  using time_view::time_view;
  void generate(view* v, element* e, const calendar_date& shown, markup_buffer& out) override;
  void write_header(element* e, markup_buffer& out, const calendar_date& shown) override;
  void select_last(view* v, element* e, int reason) override;
  void select_first(view* v, element* e, int reason) override;
  void move_by(view* v, element* e, int count, int reason) override;

protected:
  const char16_t* cell_class() const override { return u"month"; }
  int period_months(bool) const override { return 12; }
  calendar_date cell_date_of(const calendar_date& d) const override { return {d.year, d.month, 1, d.zone_offset}; }
};

// The year and century views: twelve cells of `years` years each, the first and the last of a
// grid shared with the grids before and after it.
class years_view : public time_view {
public:
  years_view(view_parent* parent, int years) : time_view(parent), years(years) {}
  void generate(view* v, element* e, const calendar_date& shown, markup_buffer& out) override;
  void write_header(element* e, markup_buffer& out, const calendar_date& shown) override;
  void select_last(view* v, element* e, int reason) override;
  void select_first(view* v, element* e, int reason) override;
  void move_by(view* v, element* e, int count, int reason) override;

protected:
  const char16_t* cell_class() const override { return years == 1 ? u"year" : u"decade"; }
  int period_months(bool) const override { return 120 * years; }
  int caption_zoom(element*) const override { return years == 1 ? 1 : 0; }
  // The first year of the grid's first cell.
  int grid_start(int year) const { return year / (10 * years) * (10 * years) - years; }

  const int years;
};

class year_view : public years_view {
public:
  explicit year_view(view_parent* parent) : years_view(parent, 1) {}
};

class century_view : public years_view {
public:
  explicit century_view(view_parent* parent) : years_view(parent, 10) {}
};

}  // namespace html::behavior
