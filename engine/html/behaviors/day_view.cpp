// The days of a month: six weeks from the week holding the 1st, the weekday row in the locale's
// abbreviations, and an in-place refresh that rewrites the cells rather than the markup, so that
// moving by days across months keeps the grid's elements.
#include "html/behaviors/calendar_views.h"

#include "html/behaviors/behavior_events.h"
#include "html/dom/element.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "tool/time/date_format.h"

namespace html::behavior {

namespace {

constexpr int day_grid_rows = 6, week_days = 7, weekday_name_length = 3;

bool is_weekend(int day_of_week) { return day_of_week >= 5; }

bool other_month(const calendar_date& cell, const calendar_date& shown) {
  return cell.year != shown.year || cell.month != shown.month;
}

calendar_date next_day(const calendar_date& d) { return carried_date(d.year, d.month, d.day + 1, d.zone_offset); }

// The cell's classes in the order the markup writes them.
tool::ustring day_cell_classes(const calendar_date& cell, const calendar_date& shown, const calendar_date& today) {
  tool::ustring out(u"day");
  if (is_weekend(day_of_week(cell))) out += tool::wchars(u" off");
  if (same_day(cell, today)) out += tool::wchars(u" today");
  else if (is_before(cell, today)) out += tool::wchars(u" past");
  if (other_month(cell, shown)) out += tool::wchars(u" other-month");
  return out;
}

tool::ustring decimal_text(int64_t n) {
  markup_buffer bytes;
  append_number(bytes, n);
  tool::ustring out;
  for (uint8_t b : bytes) out += char16_t(b);
  return out;
}

}  // namespace

void day_view::write_header(element* e, markup_buffer& out, const calendar_date& shown) {
  append_markup(out, "<div .month .button month=");
  append_number(out, shown.month);
  append_markup(out, " >");
  append_escaped_utf8(out, shown.month_name(e->get_lang().to_slice()).c_str());
  append_markup(out, "</div>");
  write_year_button(out, shown.year);
}

void day_view::generate(view*, element* e, const calendar_date& shown, markup_buffer& out) {
  write_caption(e, out, shown);
  append_markup(out, "<table><tbody><tr>");
  int first = first_day_of_week(e);
  tool::ustring lang = e->get_lang();
  for (int i = 0; i < week_days; ++i) {
    append_markup(out, "<th .weekday>");
    append_escaped_utf8(out, tool::locale_day_name(lang.to_slice(), (first + i) % week_days, weekday_name_length).c_str());
    append_markup(out, "</th>");
  }
  append_markup(out, "</tr>");
  calendar_date now = today();
  calendar_date cell = first_grid_day(shown.year, shown.month, first, shown.zone_offset);
  last_day = 0;
  for (int row = 0; row < day_grid_rows; ++row) {
    append_markup(out, "<tr>");
    for (int i = 0; i < week_days; ++i, cell = next_day(cell)) {
      append_markup(out, "<td .day");
      if (is_weekend(day_of_week(cell))) append_markup(out, " .off");
      if (same_day(cell, now)) append_markup(out, " .today");
      else if (is_before(cell, now)) append_markup(out, " .past");
      if (other_month(cell, shown)) append_markup(out, " .other-month");
      else last_day = cell.day;
      append_cell_value(out, cell);
      append_markup(out, " >");
      append_number(out, cell.day);
      append_markup(out, "</td>");
    }
    append_markup(out, "</tr>");
  }
  append_markup(out, "</tbody></table>");
  write_footer(e, out);
}

void day_view::refresh(view* v, element* e, const calendar_date& d) {
  if (element* month = ::html::select_first(v, e, u"div.button.month", false, false))
    month->set_text_content(d.month_name(e->get_lang().to_slice()).to_slice(), v);
  if (element* year = ::html::select_first(v, e, u"div.button.year", false, false))
    year->set_text_content(decimal_text(d.year).to_slice(), v);
  calendar_date now = today();
  calendar_date cell = first_grid_day(d.year, d.month, first_day_of_week(e), d.zone_offset);
  last_day = 0;
  // The weekday row comes first, so the weeks are the rows 2 to 7.
  element* table_body = ::html::select_first(v, e, u"table > tbody", false, false);
  for (int row = 0; row < day_grid_rows; ++row) {
    element* week = table_body ? table_body->nth_element_child(row + 1) : nullptr;
    if (!week || week->element_child_count() < 6) return;
    for (element* c = week->get_first_element_child(); c; c = c->get_next_element_sibling(), cell = next_day(cell)) {
      c->set_attribute(attribute::id_value, cell_value_text(cell), v);
      c->set_text_content(decimal_text(cell.day).to_slice(), v);
      tool::ustring classes = day_cell_classes(cell, d, now);
      if (c->attributes.get(attribute::id_class) != classes) c->set_attribute(attribute::id_class, classes, v);
      if (!other_month(cell, d)) last_day = cell.day;
    }
  }
  send_behavior_event(v, e, behavior_code::state_change, 0, e);
}

int day_view::caption_zoom(element* target) const {
  bool on_year = target && (target->has_class(u"year") || (target->parent() && target->parent()->has_class(u"year")));
  return on_year ? 2 : 1;
}

void day_view::on_cell_click(view* v, element* e, const calendar_date& d, int reason) { select_date(v, e, d, reason); }

void day_view::select_first(view* v, element* e, int reason) {
  const calendar_date& d = parent->date;
  select_date(v, e, calendar_date{d.year, d.month, 1, d.zone_offset}, reason);
}

void day_view::select_last(view* v, element* e, int reason) {
  const calendar_date& d = parent->date;
  select_date(v, e, calendar_date{d.year, d.month, last_day, d.zone_offset}, reason);
}

void day_view::move_by(view* v, element* e, int count, int reason) {
  const calendar_date& d = parent->date;
  calendar_date moved = carried_date(d.year, d.month, d.day + count, d.zone_offset);
  if (other_month(moved, d)) {
    parent->date = moved;
    refresh(v, e, moved);
  }
  select_date(v, e, moved, reason);
}

}  // namespace html::behavior
