// DateTimeFormat's monthView: the grid's weeks (four to six, from the first day of the week), the
// caption and weekday row only when asked, the cells' classes, dates and content, the callers'
// functions with months counted from 0, an exception thrown by one ending the call, and the
// arguments that are no numbers or name a month no moment reaches.
#include <gtest/gtest.h>

#include "xdomjs/runtime/trovex_page.h"
#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::expect_evals;

// rows(m): the week rows; cells(m): the cells' dates; cell(m, date): the cell's markup.
constexpr const char* month_helpers = R"js(
const F = new Intl.DateTimeFormat('en-US');
const rows = m => (m.match(/<tr>/g) || []).length;
const cells = m => [...m.matchAll(/date="([0-9-]+)"/g)].map(x => x[1]);
const cell = (m, date) => { const at = m.indexOf('date="' + date + '"'); return m.slice(m.lastIndexOf('<td', at), m.indexOf('</td>', at) + 5); };
)js";

TEST(IntlMonthView, Weeks) {
  script_test::scripted_page page("<html lang='en-US'><body></body></html>");
  page.eval(month_helpers);
  expect_evals(page, {
      // February 2021 starts on a Monday: four weeks, no day of another month.
      {"const feb = F.monthView(2021, 1, {firstDayOfWeek: 0}); rows(feb) + ' ' + feb.includes('other-month')", "4 false"},
      {"const march = F.monthView(2024, 2, {firstDayOfWeek: 0}); const c = cells(march); [rows(march), c[0], c[c.length - 1]].join(' ')",
       "5 2024-02-26 2024-03-31"},
      // The locale's first day (Sunday for en-US) when none is given or it is out of range.
      {"[cells(F.monthView(2024, 2))[0], cells(F.monthView(2024, 2, {firstDayOfWeek: 9}))[0]].join(' ')", "2024-02-25 2024-02-25"},
      {"rows(F.monthView(2026, 7, {firstDayOfWeek: 0}))", "6"},
      {"cell(F.monthView(2024, 2, {firstDayOfWeek: 0}), '2024-02-26')", "<td.day.other-month date=\"2024-02-26\" >26</td>"},
      {"cell(F.monthView(2024, 2), '2024-03-02')", "<td.day.off date=\"2024-03-02\" >2</td>"},
      // monthView(2024, 0) is January 2024.
      {"F.monthView(2024, 0).split('<table>')[0]", "<div.month-view.n1>"},
  });
}

TEST(IntlMonthView, CaptionWeekdaysAndToday) {
  script_test::scripted_page page("<html lang='en-US'><body></body></html>");
  page.eval(month_helpers);
  page.eval("const all = {firstDayOfWeek: 0, showMonth: true, showYear: true, showWeekDays: true, today: new Date(2021, 1, 10)};");
  expect_evals(page, {
      {"F.monthView(2021, 1, all).split('<th.weekday>Fr')[0]",
       "<div.month-view.n2><caption><span.month>February</span> <span.year>2021</span></caption><table><thead><tr.weekdays>"
       "<th.weekday>Mo</th><th.weekday>Tu</th><th.weekday>We</th><th.weekday>Th</th>"},
      {"const m = F.monthView(2021, 1, all); [cell(m, '2021-02-09'), cell(m, '2021-02-10'), cell(m, '2021-02-11')].join('')",
       "<td.day.past date=\"2021-02-09\" >9</td><td.day.today date=\"2021-02-10\" >10</td><td.day date=\"2021-02-11\" >11</td>"},
      {"cell(F.monthView(2021, 1, all), '2021-02-07')", "<td.day.off.past date=\"2021-02-07\" >7</td>"},
      {"F.monthView(2021, 1, {showYear: true}).includes('span.year')", "false"},
      {"F.monthView(2021, 1, {showMonth: 1, showYear: 0}).split('<tbody>')[0]",
       "<div.month-view.n2><caption><span.month>February</span></caption><table><thead></thead>"},
      // With no part asked for: the table's frame alone around the weeks.
      {"const bare = F.monthView(2021, 1); [bare.includes('caption'), bare.includes('weekday'), bare.includes('<table><thead></thead><tbody>')].join()",
       "false,false,true"},
      {"/today|past/.test(F.monthView(2021, 1))", "false"},
      {"[3, 0, 64].map(n => /<th.weekday>([^<]*)/.exec(F.monthView(2021, 1, {showWeekDays: true, firstDayOfWeek: 0, dayOfWeekLength: n}))[1]).join()",
       "Mon,Mo,Mo"},
      {"/span.month>([^<]*)/.exec(new Intl.DateTimeFormat('de-DE').monthView(2024, 2, {showMonth: true}))[1]", "März"},
      {"Intl.DateTimeFormat.prototype.monthView.call({}, 2024, 2, {showMonth: true}).includes('<span.month>')", "true"},
  });
}

TEST(IntlMonthView, DayClassesAndContent) {
  script_test::scripted_page page("<html lang='en-US'><body></body></html>");
  page.eval(month_helpers);
  expect_evals(page, {
      {"cell(F.monthView(2024, 2, {dayClass: (d, m, y) => d == 5 ? 'holiday' : ''}), '2024-03-05')", "<td.day.holiday date=\"2024-03-05\" >5</td>"},
      {"cell(F.monthView(2024, 2, {dayClass: () => '.a.b'}), '2024-03-05')", "<td.day.a.b date=\"2024-03-05\" >5</td>"},
      {"cell(F.monthView(2024, 2, {dayContent: (d, m, y) => `<b>${d}/${m}/${y}</b>`}), '2024-03-05')",
       "<td.day date=\"2024-03-05\" ><b>5/2/2024</b></td>"},
      // Months count from 0 in the functions' arguments too.
      {"const seen = new Set(); F.monthView(2024, 0, {dayClass: (d, m, y) => { seen.add(m + '/' + y); return ''; }}); [...seen].join()",
       "11/2023,0/2024,1/2024"},
      {"F.monthView(2024, 2, {dayClass: 'holiday', dayContent: 7}).includes('holiday')", "false"},
  });
}

TEST(IntlMonthView, Failures) {
  script_test::scripted_page page("<html lang='en-US'><body></body></html>");
  page.eval(month_helpers);
  expect_evals(page, {
      {"let calls = 0; try { F.monthView(2024, 2, {dayClass() { ++calls; throw new Error('boom'); }}); } catch (e) { e.message + ' ' + calls }", "boom 1"},
      {"try { F.monthView(2024, 2, {dayContent(d) { if (d == 3) throw 7; return ''; }}); } catch (e) { e }", "7"},
      {"F.monthView(Symbol(), 0)", "TypeError: int expected"},
      {"F.monthView(2024, {valueOf() { throw 1; }})", "TypeError: int expected"},
      // Beyond the years a moment holds: the frame without weeks.
      {"F.monthView(40000, 0, {showMonth: true, showWeekDays: true}).replace(/<th.weekday>[^<]*<.th>/g, '')",
       "<div.month-view.n1><table><thead><tr.weekdays></tr></thead><tbody></tbody></table></div>"},
      {"[F.monthView(2024, 2147483647).length > 0, F.monthView(-2147483648, -2147483648).length > 0].join()", "true,true"},
      {"F.monthView().split('<table>')[0]", "<div.month-view.n1>"},
      {"[F.monthView(2024, -1), F.monthView(2024, -13)].map(m => cells(m)[10]).join()", "2023-12-06,2022-12-07"},
      {"cell(F.monthView(2024, 12), '2025-01-01')", "<td.day date=\"2025-01-01\" >1</td>"},
      {"F.monthView(2024, 2, {today: 'not a date'}).includes('past')", "false"},
  });
}

}  // namespace
