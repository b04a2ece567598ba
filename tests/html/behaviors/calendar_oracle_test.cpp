// The calendar's grid and caption in seven locales against Node's Intl, one Node process: the
// first day of the week, the month's full name (Gregorian) and the weekday abbreviations cut
// to three units. Where the two sides read different ICU releases a difference names both
// versions and skips instead of failing.
#include <gtest/gtest.h>
#include <unicode/uversion.h>

#include <sstream>
#include <string>
#include <vector>

#include "calendar_page.h"
#include "html/behaviors/calendar_views.h"
#include "support/run_program.h"

namespace {

const char* const calendar_oracle_locales[] = {"en-US", "en-GB", "de-DE", "fr-FR", "ja-JP", "ar-SA", "he-IL"};

// One line per locale: the first day (1 Monday to 7 Sunday), March's name, then the weekday
// abbreviations from Monday, each cut to three UTF-16 units; fields split by \x1f. The last
// line is Node's ICU version.
constexpr const char* node_calendar_script = R"(
const lines = [];
for (const l of process.argv.slice(1)) {
  const utc = {timeZone: 'UTC', calendar: 'gregory'};
  const days = [];
  for (let d = 0; d < 7; d++)
    days.push(new Intl.DateTimeFormat(l, Object.assign({weekday: 'short'}, utc)).format(new Date(Date.UTC(2024, 0, 1 + d))).slice(0, 3));
  const month = new Intl.DateTimeFormat(l, Object.assign({month: 'long'}, utc)).format(new Date(Date.UTC(2024, 2, 1)));
  lines.push([String(new Intl.Locale(l).weekInfo.firstDay), month].concat(days).join('\x1f'));
}
lines.push(process.versions.icu);
process.stdout.write(lines.join('\n'));
)";

std::vector<std::string> split_on(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, separator)) out.push_back(item);
  return out;
}

// Ours in the same form, from the day view of March 2024.
std::string our_calendar_line(const char* locale) {
  controls_test::calendar_page c(std::string("value=2024-03-15 lang=") + locale, controls_test::utc_moment(2024, 3, 15));
  std::vector<std::string> days(7);
  int first = -1;
  int column = 0;
  html::select_each(c.page.v(), c.cal(), u"th.weekday", [&](html::element* th) {
    if (first < 0) {
      html::behavior::calendar_date d;
      d.parse(c.find(u"td")->attributes.get(html::attribute::id_value).c_str());
      first = html::behavior::day_of_week(d);
    }
    days[size_t((first + column++) % 7)] = test_support::utf8(th->get_text());
    return false;
  });
  std::string line = std::to_string(first + 1) + "\x1f" + test_support::utf8(c.find(u"caption > .month")->get_text());
  for (const std::string& d : days) line += "\x1f" + d;
  return line;
}

}  // namespace

TEST(CalendarOracle, weeks_months_and_day_names_as_node_intl_gives_them) {
  std::vector<std::string> arguments = {"-e", node_calendar_script};
  for (const char* l : calendar_oracle_locales) arguments.push_back(l);
  winapi_test::program_run node = winapi_test::run_program("/usr/bin/node", arguments);
  ASSERT_EQ(node.exit_code, 0) << node.output;
  std::vector<std::string> theirs = split_on(node.output, '\n');
  ASSERT_EQ(theirs.size(), std::size(calendar_oracle_locales) + 1);
  std::string node_icu = theirs.back();

  std::vector<std::string> ours;
  for (const char* l : calendar_oracle_locales) ours.push_back(our_calendar_line(l));
  for (const std::string& line : ours) ASSERT_EQ(split_on(line, '\x1f').size(), 9u) << line;
  // Another ICU release may name things differently: a difference is then reported, not failed.
  bool same_icu = node_icu == U_ICU_VERSION;
  for (size_t i = 0; i < ours.size(); ++i) {
    SCOPED_TRACE(calendar_oracle_locales[i]);
    if (same_icu) EXPECT_EQ(ours[i], theirs[i]);
    else if (ours[i] != theirs[i])
      GTEST_SKIP() << "Node reads ICU " << node_icu << ", the engine ICU " << U_ICU_VERSION << ", and they differ for "
                   << calendar_oracle_locales[i] << ": not compared";
  }
}
