// The time input's mask in ten locales against Node's Intl, one Node process: the hour cycle of
// the medium time style, the order of hour, minute, second and the day period, and the AM and
// PM texts of a 12-hour clock. Where the two sides read different ICU releases a difference
// names both versions and skips instead of failing.
#include <gtest/gtest.h>
#include <unicode/uversion.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "time_page.h"

namespace {

const char* const time_oracle_locales[] = {"en-US", "en-GB", "de-DE", "fr-FR", "ja-JP",
                                           "ar-SA", "he-IL", "ko-KR", "zh-TW", "hi-IN"};

// One line per locale: "12" or "24", the groups in order, then on a 12-hour clock the AM and PM
// texts; fields split by \x1f. The last line is Node's ICU version.
constexpr const char* node_time_script = R"(
const lines = [];
const kinds = {hour: 'hour', minute: 'minute', second: 'second', dayPeriod: 'ampm'};
for (const l of process.argv.slice(1)) {
  const f = new Intl.DateTimeFormat(l, {timeStyle: 'medium', timeZone: 'UTC'});
  const h12 = ['h11', 'h12'].includes(f.resolvedOptions().hourCycle);
  const at = h => f.formatToParts(new Date(Date.UTC(2024, 0, 1, h, 5, 7)));
  const period = parts => (parts.find(p => p.type === 'dayPeriod') || {value: ''}).value;
  const order = at(10).filter(p => p.type in kinds).map(p => kinds[p.type]).join(',');
  const fields = [h12 ? '12' : '24', order];
  if (h12) fields.push(period(at(10)), period(at(15)));
  lines.push(fields.join('\x1f'));
}
lines.push(process.versions.icu);
process.stdout.write(lines.join('\n'));
)";

std::vector<std::string> split_time_line(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, separator)) out.push_back(item);
  return out;
}

// Ours in the same form, from the mask the time input gave its masked edit.
std::string our_time_line(const char* locale) {
  controls_test::time_page t(std::string("lang=") + locale);
  std::string clock = "24", order, designators;
  for (const tool::value& group : t.masked()->mask_value().array_items()) {
    if (!group.is_map()) continue;
    std::string name = test_support::utf8(group.get_item_by_name("class").to_string().to_slice());
    order += (order.empty() ? "" : ",") + name;
    if (name == "hour" && group.get_item_by_name("max").get_int() == 12) clock = "12";
    if (name == "ampm")
      for (const tool::value& item : group.get_item_by_name("items").array_items())
        designators += "\x1f" + test_support::utf8(item.to_string().to_slice());
  }
  return clock + "\x1f" + order + designators;
}

}  // namespace

TEST(TimeOracle, MasksFollowTheLocalesClockAsNodeIntlGivesIt) {
  std::vector<std::string> arguments = {"-e", node_time_script};
  for (const char* l : time_oracle_locales) arguments.push_back(l);
  winapi_test::program_run node = winapi_test::run_program("/usr/bin/node", arguments);
  ASSERT_EQ(node.exit_code, 0) << node.output;
  std::vector<std::string> theirs = split_time_line(node.output, '\n');
  ASSERT_EQ(theirs.size(), std::size(time_oracle_locales) + 1);
  std::string node_icu = theirs.back();

  std::vector<std::string> ours;
  for (const char* l : time_oracle_locales) ours.push_back(our_time_line(l));
  for (const std::string& line : ours) {
    std::vector<std::string> fields = split_time_line(line, '\x1f');
    ASSERT_EQ(fields.size(), fields[0] == "12" ? 4u : 2u) << line;
  }
  // Another ICU release may name things differently: differences are then reported, not failed.
  bool same_icu = node_icu == U_ICU_VERSION;
  std::string differences;
  for (size_t i = 0; i < ours.size(); ++i) {
    if (same_icu) EXPECT_EQ(ours[i], theirs[i]) << time_oracle_locales[i];
    else if (ours[i] != theirs[i])
      differences += std::string(" ") + time_oracle_locales[i] + " (ours " + ours[i] + ", Node's " + theirs[i] + ")";
  }
  if (!differences.empty())
    GTEST_SKIP() << "Node reads ICU " << node_icu << ", the engine ICU " << U_ICU_VERSION
                 << ", and they differ for" << differences << ": not compared";
}
