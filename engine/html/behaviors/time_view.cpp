// What the calendar's views share: rendering into the element, the caption and the footer,
// selecting a date's cell, paging by periods and the clicks on cells and arrows.
#include "html/behaviors/calendar_views.h"

#include <cstdio>

#include "html/dom/element.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// Rendering passes from render through the view's own generate to insert_html, and the clicks come
// back through on_click, which pages, picks a cell or zooms out. The selection is held in
// parent->date and mirrored by the current state of one cell. The cell's "value" text ties the two
// together: select_date searches for it and date_of_cell parses it, so the markup and the search
// share format_cell_value.
constexpr int32_t rtl_direction = 1;

bool is_rtl(view* v, element* e) { return e->get_style(v) && e->get_style(v)->direction == rtl_direction; }

}  // namespace

// Out-of-range fields carry over: month 13 becomes January of the next year, and day 0 the last
// day of the month before. A date that cannot be held comes back with its fields unchanged.
calendar_date carried_date(int32_t year, int32_t month, int32_t day, int64_t zone_offset) {
  tool::date_time::parts p;
  p.year = year;
  p.month = month;
  p.day = day;
  tool::date_time t;
  if (!tool::date_time::from_parts(p, t)) return calendar_date{year, month, day, zone_offset};
  tool::date_time::parts q = t.to_parts();
  return calendar_date{q.year, q.month, q.day, zone_offset};
}

int day_of_week(const calendar_date& d) {
  return tool::date_time::from_fields(d.year, d.month, d.day, 0, 0, 0).to_parts().day_of_week;
}

calendar_date first_grid_day(int32_t year, int32_t month, int first_day, int64_t zone_offset) {
  calendar_date first = carried_date(year, month, 1, zone_offset);
  // The + 7 keeps the remainder from going negative: with the 1st on weekday 0 and weeks starting
  // on 1, back is 6. The grid then starts at day -5, which carried_date moves into the previous
  // month.
  int back = (day_of_week(first) - first_day + 7) % 7;
  return carried_date(first.year, first.month, 1 - back, zone_offset);
}

namespace {

int format_cell_value(const calendar_date& d, char (&text)[40]) {
  // Three unsigned fields of up to 10 digits, two hyphens and the terminator take at most 33
  // bytes.
  return std::snprintf(text, sizeof text, "%04u-%02u-%02u", unsigned(d.year), unsigned(d.month), unsigned(d.day));
}

}  // namespace

tool::ustring cell_value_text(const calendar_date& d) {
  char text[40];
  int length = format_cell_value(d, text);
  tool::ustring out;
  for (int i = 0; i < length; ++i) out += char16_t(text[i]);
  return out;
}

void append_cell_value(markup_buffer& out, const calendar_date& d) {
  char text[40];
  int length = format_cell_value(d, text);
  // Written without quotes, which works because the text is only digits and hyphens.
  append_markup(out, " value=");
  append_markup(out, tool::chars(text, size_t(length)));
}

void append_number(markup_buffer& out, int64_t n) {
  char text[24];
  int length = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(n));
  append_markup(out, tool::chars(text, size_t(length)));
}

// Compares the calendar fields only; the zone offset plays no part.
bool is_before(const calendar_date& a, const calendar_date& b) {
  if (a.year != b.year) return a.year < b.year;
  if (a.month != b.month) return a.month < b.month;
  return a.day < b.day;
}

bool same_day(const calendar_date& a, const calendar_date& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

calendar_date time_view::today() const {
  // The zone is set before set_today, and it is the one of the calendar's current date.
  calendar_date d{0, 0, 0, parent->date.zone_offset};
  d.set_today();
  return d;
}

void time_view::render(view* v, element* e, const calendar_date& shown) {
  calendar_date date = shown;
  if (!date.is_valid()) date.set_today();
  markup_buffer out;
  // The UTF-8 byte order mark has to come first; the footer's text is appended as UTF-8 as well.
  append_markup(out, "\xEF\xBB\xBF");
  generate(v, e, date, out);
  int32_t result = 0;
  v->insert_html(e, terminate_bytes(out), 0, tool::chars(), result);
}

void time_view::write_caption(element* e, markup_buffer& out, const calendar_date& shown) {
  // Right to left, the arrows swap places but keep their classes, so on_click steps the same way
  // for "prev" and "next" in both directions.
  bool rtl = is_rtl(e->get_document_view(), e);
  append_markup(out, rtl ? "<caption><div.next.nav></div>" : "<caption><div.prev.nav></div>");
  write_header(e, out, shown);
  append_markup(out, rtl ? "<div.prev.nav></div></caption>" : "<div.next.nav></div></caption>");
}

void time_view::write_year_button(markup_buffer& out, int32_t year) {
  append_markup(out, "<div .year .button>");
  append_number(out, year);
  append_markup(out, "</div>");
}

void time_view::write_footer(element* e, markup_buffer& out) {
  calendar_date now = today();
  tool::ustring text = tool::date_time::from_fields(now.year, now.month, now.day, 0, 0, 0)
                           .format_locale(false, 1, e->get_lang().to_slice());
  append_markup(out, "<footer><label>:</label><div.today>");
  append_escaped_utf8(out, text.c_str());
  append_markup(out, "</div></footer>");
}

calendar_date time_view::date_of_cell(element* cell) const {
  calendar_date d{0, 0, 0, parent->date.zone_offset};
  d.parse(cell->attributes.get(attribute::id_value).c_str());
  return d;
}

void time_view::select_date(view* v, element* e, const calendar_date& d, int reason) {
  if (element* current = ::html::select_first(v, e, u"td:current", false, false)) current->clear_state(v, state::current);
  // Set before the cell is looked up, so the date holds even when the rendered period has no such
  // cell; no change is reported then.
  parent->date = d;
  tool::ustring selector(u"td[value='");
  selector += cell_value_text(cell_date_of(d)).to_slice();
  selector += tool::wchars(u"']");
  element* cell = ::html::select_first(v, e, selector.to_slice(), false, false);
  if (!cell) return;
  cell->set_state(v, state::current);
  if (reason != calendar_reason::silent) parent->report_change(v, e, reason);
}

void time_view::on_press(view* v, element* e, element* cell, int reason) {
  if (cell->has_class(cell_class())) select_date(v, e, date_of_cell(cell), reason);
}

void time_view::page(view* v, element* e, int direction, int months, int reason) {
  // A reference, so the paging below changes the calendar's own date in place.
  calendar_date& d = parent->date;
  // Months are counted from January of year 0, in 64 bits so that the product cannot overflow. One
  // month back from January 2024 gives 24287, which is year 2023 and month 12.
  int64_t index = int64_t(d.year) * 12 + (d.month - 1) + (direction < 0 ? -months : months);
  // Rounds down for negative counts too: -1 gives year -1 and month 12, where plain division would
  // give year 0.
  int64_t year = index >= 0 ? index / 12 : (index - 11) / 12;
  d.year = int32_t(year);
  d.month = int32_t(index - year * 12 + 1);
  // The new period is rendered first, since select_date needs its cells to be there.
  refresh(v, e, d);
  select_date(v, e, d, reason);
}

void time_view::on_cell_click(view* v, element* e, const calendar_date& d, int) {
  parent->date = d;
  // Silent, because the click only leads on to the next view and is not yet a reported change.
  select_date(v, e, d, calendar_reason::silent);
  parent->zoom_in(v, e);
}

bool time_view::on_click(view* v, element* e, element* cell, event& ev, int reason) {
  element* target = ev.target.ptr();
  // The arrows lie inside the caption, so they are tested before the caption's zoom could take the
  // click.
  if (target && target->has_classes(u"prev", u"nav")) {
    step(v, e, -1, calendar_reason::stepping);
    return true;
  }
  if (target && target->has_classes(u"next", u"nav")) {
    step(v, e, 1, calendar_reason::stepping);
    return true;
  }
  if (cell->has_class(cell_class())) {
    on_cell_click(v, e, date_of_cell(cell), reason);
    return true;
  }
  if (cell->tag_id() != tag::id_caption) return false;
  int steps = caption_zoom(target);
  // Zero steps means the target is no zoom control, and the click is left unhandled.
  if (steps == 0) return false;
  parent->zoom_out(v, e, steps);
  return true;
}

}  // namespace html::behavior
