// The month view: "<div.month-view.nM>", a caption of month and year, a row of weekday names and
// four to six week rows starting on the first day of the week, each cell carrying its date.
// Cells are marked weekend ("off"), "today" or "past", and "other-month"; the caller's
// classes and content go in as given (markup, not escaped).
#include "html/behaviors/month_view.h"

#include <algorithm>

#include "html/behaviors/calendar_markup.h"
#include "html/behaviors/calendar_views.h"
#include "html/dom/document.h"
#include "tool/time/date_format.h"

namespace html::behavior {

namespace {

constexpr int max_week_rows = 6;
constexpr int saturday = 5, sunday = 6;

int32_t month_view_field(int32_t field) { return field == month_view_options::zero ? 0 : field; }

// Today as the options give it (their date carried into range); else 1 January of year 0, which
// no cell reaches.
calendar_date today_of(const month_view_options& o) {
  if (o.today_year == o.unset || o.today_month == o.unset || o.today_day == o.unset) return calendar_date{0, 1, 1, 0};
  return carried_date(month_view_field(o.today_year), month_view_field(o.today_month), month_view_field(o.today_day), 0);
}

void append_caption(markup_buffer& out, const month_view_options& o, const calendar_date& first, tool::wchars locale) {
  append_markup(out, "<caption><span.month>");
  append_escaped_utf8(out, first.month_name(locale).c_str());
  append_markup(out, "</span>");
  if (o.show_year == 1) {
    append_markup(out, " <span.year>");
    append_number(out, first.year);
    append_markup(out, "</span>");
  }
  append_markup(out, "</caption>");
}

void append_weekdays(markup_buffer& out, const month_view_options& o, int first_day, tool::wchars locale) {
  int length = o.day_name_length >= 1 && o.day_name_length <= 63 ? o.day_name_length : 2;
  append_markup(out, "<tr.weekdays>");
  for (int i = 0; i < 7; ++i) {
    append_markup(out, "<th.weekday>");
    append_escaped_utf8(out, tool::locale_day_name(locale, (first_day + i) % 7, length).c_str());
    append_markup(out, "</th>");
  }
  append_markup(out, "</tr>");
}

// One cell; false when a callback failed.
bool append_cell(markup_buffer& out, const month_view_options& o, const calendar_date& cell, const calendar_date& first,
                 const calendar_date& today) {
  append_markup(out, "<td.day");
  int weekday = day_of_week(cell);
  if (weekday == saturday || weekday == sunday) append_markup(out, ".off");
  if (same_day(cell, today)) append_markup(out, ".today");
  else if (is_before(cell, today)) append_markup(out, ".past");
  if (cell.year != first.year || cell.month != first.month) append_markup(out, ".other-month");
  tool::string text;
  if (o.day_class) {
    if (!o.day_class(cell.day, cell.month, cell.year, text)) return false;
    if (!text.is_empty() && text[0] != '.') append_markup(out, ".");
    append_markup(out, text.to_slice());
  }
  append_markup(out, " date=\"");
  append_escaped_utf8(out, cell_value_text(cell).c_str());
  append_markup(out, "\" >");
  if (o.day_content) {
    text = tool::string();
    if (!o.day_content(cell.day, cell.month, cell.year, text)) return false;
    append_markup(out, text.to_slice());
  } else {
    append_number(out, cell.day);
  }
  append_markup(out, "</td>");
  return true;
}

// The week rows from the first cell on; false when a callback failed.
bool append_weeks(markup_buffer& out, const month_view_options& o, calendar_date cell, const calendar_date& first,
                  const calendar_date& today) {
  for (int rows = 0; rows < max_week_rows; ++rows) {
    append_markup(out, "<tr>");
    for (int i = 0; i < 7; ++i) {
      if (!append_cell(out, o, cell, first, today)) return false;
      cell = carried_date(cell.year, cell.month, cell.day + 1, 0);
    }
    append_markup(out, "</tr>");
    if (cell.year != first.year || cell.month != first.month) break;
  }
  return true;
}

}  // namespace

bool build_month_view(tool::string& out, document* d, const month_view_options& o) {
  markup_buffer bytes;
  tool::ustring locale = !o.locale.is_empty() ? o.locale : d ? d->get_lang() : tool::ustring();
  int first_day = o.first_day_of_week >= 0 && o.first_day_of_week <= 6 ? o.first_day_of_week
                                                                          : tool::locale_first_day_of_week(locale.to_slice());
  // Months beyond 1 to 12 carry into the years. A month the moments cannot hold, with the days
  // around it, gives the frame without weeks.
  int64_t months = int64_t(o.year) * 12 + (int64_t(o.month) - 1);
  int64_t year = months >= 0 ? months / 12 : -((-months + 11) / 12);
  calendar_date first{int32_t(std::clamp<int64_t>(year, INT32_MIN, INT32_MAX)), int32_t(months - year * 12 + 1), 1, 0};
  bool in_range = year > tool::date_time::min_year && year < tool::date_time::max_year && first.is_valid();
  append_markup(bytes, "<div.month-view.n");
  append_number(bytes, in_range ? first.month : o.month);
  append_markup(bytes, ">");
  if (in_range && o.show_month == 1) append_caption(bytes, o, first, locale.to_slice());
  append_markup(bytes, "<table><thead>");
  if (o.show_week_days == 1) append_weekdays(bytes, o, first_day, locale.to_slice());
  append_markup(bytes, "</thead><tbody>");
  bool done = !in_range || append_weeks(bytes, o, first_grid_day(first.year, first.month, first_day, 0), first, today_of(o));
  if (done) append_markup(bytes, "</tbody></table></div>");
  tool::bytes text = terminate_bytes(bytes);
  out = tool::string(tool::chars(reinterpret_cast<const char*>(text.start), text.length));
  return done;
}

}  // namespace html::behavior
