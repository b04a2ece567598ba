// The coarser views: the twelve months of a year, and twelve years or decades around the shown
// one, three rows of four cells each. A year grid shares its first and last cells with the grids
// before and after it, so moving by a row past either end lands two cells into the next grid.
#include "html/behaviors/calendar_views.h"

#include "html/dom/element.h"
#include "html/dom/selector_query.h"

namespace html::behavior {

namespace {

// The cell count doubles as the number of months, and the generators close a row only on its
// fourth cell, so it must stay a multiple of the column count.
constexpr int period_rows = 3, period_columns = 4, period_cells = period_rows * period_columns;

int current_utc_year() { return tool::date_time::now_utc().to_parts().year; }

// A cell of the grid by row and column, -1 naming the last.
element* period_cell(view* v, element* e, int row, int column) {
  element* body = ::html::select_first(v, e, u"table > tbody", false, false);
  element* tr = body ? (row < 0 ? body->get_last_element_child() : body->nth_element_child(row)) : nullptr;
  // A missing table or row gives null, which the month view's select_first and select_last take as
  // nothing to select.
  if (!tr) return nullptr;
  return column < 0 ? tr->get_last_element_child() : tr->nth_element_child(column);
}

}  // namespace

void month_view::write_header(element*, markup_buffer& out, const calendar_date& shown) {
  write_year_button(out, shown.year);
}

void month_view::generate(view*, element* e, const calendar_date& shown, markup_buffer& out) {
  write_caption(e, out, shown);
  append_markup(out, "<table><tbody>");
  tool::date_time::parts now = tool::date_time::now_utc().to_parts();
  tool::ustring lang = e->get_lang();
  for (int month = 1; month <= period_cells; ++month) {
    if ((month - 1) % period_columns == 0) append_markup(out, "<tr>");
    // The cell stands for the first of its month, so picking the first or last cell selects day 1
    // whatever day was chosen before.
    calendar_date cell{shown.year, month, 1, shown.zone_offset};
    append_markup(out, "<td .month");
    if (cell.year == now.year && cell.month == now.month) append_markup(out, " .today");
    append_cell_value(out, cell);
    append_markup(out, " >");
    tool::date_time first = tool::date_time::from_fields(cell.year, cell.month, 1, 0, 0, 0);
    append_escaped_utf8(out, first.format_date_picture(u"MMM", lang.to_slice()).c_str());
    append_markup(out, "</td>");
    if (month % period_columns == 0) append_markup(out, "</tr>");
  }
  append_markup(out, "</tbody></table>");
  write_footer(e, out);
}

void month_view::select_first(view* v, element* e, int reason) {
  if (element* cell = period_cell(v, e, 0, 0)) select_date(v, e, date_of_cell(cell), reason);
}

void month_view::select_last(view* v, element* e, int reason) {
  if (element* cell = period_cell(v, e, -1, -1)) select_date(v, e, date_of_cell(cell), reason);
}

void month_view::move_by(view* v, element* e, int count, int reason) {
  calendar_date from = parent->date;
  // An all-zero date counts as no date yet: the move then starts from today in UTC.
  if (from.year == 0 && from.month == 0 && from.day == 0) {
    tool::date_time::parts now = tool::date_time::now_utc().to_parts();
    from = calendar_date{now.year, now.month, now.day, from.zone_offset};
  }
  // Only one year is carried, so count must stay within twelve either way. November plus 4 gives
  // 15, hence March of the next year; February minus 4 gives -2, hence October of the year before.
  int32_t year = from.year, month = from.month + count;
  if (month >= 13) {
    ++year;
    month -= 12;
  } else if (month <= 0) {
    --year;
    month += 12;
  }
  calendar_date moved = carried_date(year, month, from.day, from.zone_offset);
  // The grid is rebuilt only when the year changes, which includes leaving an empty date, whose
  // year is 0.
  if (moved.year != parent->date.year) {
    parent->date = moved;
    refresh(v, e, moved);
  }
  select_date(v, e, moved, reason);
}

void years_view::write_header(element*, markup_buffer& out, const calendar_date& shown) {
  // The two numbers written are the starting years of the grid's first and last cells, eleven
  // steps apart.
  int start = grid_start(shown.year) + years;
  append_markup(out, years == 1 ? "<div .decade .button>" : "<div .century .button>");
  append_number(out, start - years);
  append_markup(out, "-");
  append_number(out, start + 10 * years);
  append_markup(out, "</div>");
}

void years_view::generate(view*, element* e, const calendar_date& shown, markup_buffer& out) {
  write_caption(e, out, shown);
  append_markup(out, "<table><tbody>");
  int now = current_utc_year();
  int start = grid_start(shown.year);
  for (int i = 0; i < period_cells; ++i) {
    if (i % period_columns == 0) append_markup(out, "<tr>");
    int first = start + i * years;
    append_markup(out, years == 1 ? "<td .year" : "<td .decade");
    if (now >= first && now <= first + years - 1) append_markup(out, " .today");
    if (i == 0 || i == period_cells - 1) append_markup(out, years == 1 ? " .other-year" : " .other-decade");
    // A decade cell keeps the shown year's last digit: with 2024 shown, the cell starting at 2010
    // carries 2014.
    int cell_year = years == 1 ? first : first + shown.year % 10;
    append_cell_value(out, carried_date(cell_year, shown.month, shown.day, shown.zone_offset));
    append_markup(out, " >");
    append_number(out, first);
    if (years > 1) {
      append_markup(out, "-<br>");
      append_number(out, first + years - 1);
    }
    append_markup(out, "</td>");
    if (i % period_columns == period_columns - 1) append_markup(out, "</tr>");
  }
  append_markup(out, "</tbody></table>");
  write_footer(e, out);
}

void years_view::select_first(view* v, element* e, int reason) {
  calendar_date d = parent->date;
  // Integer division drops to the start of the decade or century, not to the grid's first cell:
  // 2024 gives 2020 among years and 2000 among decades.
  d.year = d.year / (10 * years) * (10 * years);
  select_date(v, e, d, reason);
}

void years_view::select_last(view* v, element* e, int reason) {
  calendar_date d = parent->date;
  // Likewise 2024 gives 2029 among years and 2090 among decades.
  d.year = d.year / (10 * years) * (10 * years) + 9 * years;
  select_date(v, e, d, reason);
}

void years_view::move_by(view* v, element* e, int count, int reason) {
  // A reference, so the parent's date changes in place; y0 keeps the year moved from.
  calendar_date& d = parent->date;
  int y0 = d.year;
  int lo = grid_start(y0), hi = lo + 11 * years;
  // Qualified because the member select_first would hide the query function.
  element* current = ::html::select_first(v, e, u"td:current", false, false);
  element* first = period_cell(v, e, 0, 0);
  element* last = period_cell(v, e, -1, -1);
  element* last_row_first = period_cell(v, e, -1, 0);
  element* first_row_last = period_cell(v, e, 0, -1);
  // A shared cell's year may by number belong to the neighbouring grid, so the range test alone
  // could miss a step off the displayed one.
  bool edge = (current && current == last && count > 0) || (current && current == first && count < 0);
  d.year = y0 + count * years;
  if (d.year < lo || d.year > hi || edge) {
    // Neighbouring grids overlap by two cells, so a row move takes two steps back to keep its
    // column. From 2028 in a grid of 2019 to 2030, 4 down gives 2032, then 2030, the second cell
    // of the grid starting at 2029. Moving down from the first cell or up from the last stays in
    // the displayed grid and needs no correction.
    if ((count > 1 && current != first) || (count < -1 && current != last)) d.year += count > 0 ? -2 * years : 2 * years;
    calendar_date shown = d;
    // These moves land on a shared corner cell: 2027 plus 4 less 2 is 2029, also present in the
    // old grid. Building the grid around 2033 instead brings up the next one, while the date
    // selected remains 2029.
    if ((current && current == last_row_first && count > 1) || (current && current == first_row_last && count < -1))
      shown.year = d.year + count * years;
    refresh(v, e, shown);
  }
  select_date(v, e, d, reason);
}

}  // namespace html::behavior
