// The date input's caption in seven locales against Node's Intl, one Node process: the order of
// day, month and year and the separator between them (bidirectional marks aside) in the short
// numeric date. Where the two sides read different ICU releases a difference names both versions
// and skips instead of failing.
#include <gtest/gtest.h>
#include <unicode/uversion.h>

#include <sstream>
#include <string>
#include <vector>

#include "date_page.h"
#include "support/run_program.h"

namespace {

const char* const date_oracle_locales[] = {"en-US", "en-GB", "de-DE", "fr-FR", "ja-JP", "ar-SA", "he-IL"};

// One line per locale: the groups' order and the separator's first character; the last line is
// Node's ICU version.
constexpr const char* node_mask_script = R"(
const lines = [];
for (const l of process.argv.slice(1)) {
  const f = new Intl.DateTimeFormat(l, {year: 'numeric', month: '2-digit', day: '2-digit', timeZone: 'UTC',
                                        calendar: 'gregory', numberingSystem: 'latn'});
  const parts = f.formatToParts(new Date(Date.UTC(2024, 2, 5)));
  const order = parts.filter(p => p.type !== 'literal').map(p => p.type).join(',');
  const literal = parts.find(p => p.type === 'literal');
  lines.push(order + ' ' + (literal ? literal.value.replace(/[\u200e\u200f\u061c]/g, '')[0] : ''));
}
lines.push(process.versions.icu);
process.stdout.write(lines.join('\n'));
)";

std::vector<std::string> node_mask_lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// Ours in the same form: the caption's span classes in order and the first literal after the
// first group.
std::string our_mask_line(const char* locale) {
  controls_test::date_page p(std::string("value=2024-03-05 lang=") + locale, controls_test::utc_moment(2024, 6, 1));
  std::string order, separator;
  for (const html::node_handle& n : p.caption()->children) {
    if (n->is_element()) {
      order += (order.empty() ? "" : ",") + test_support::ascii(static_cast<html::element*>(n.ptr())->attributes.get(html::attribute::id_class).to_slice());
    } else if (separator.empty() && !order.empty()) {
      separator = test_support::utf8(n->get_text().to_slice()).substr(0, 1);
    }
  }
  return order + " " + separator;
}

}  // namespace

TEST(DateMaskOracle, group_order_and_separator_as_node_intl_gives_them) {
  std::vector<std::string> arguments = {"-e", node_mask_script};
  for (const char* l : date_oracle_locales) arguments.push_back(l);
  winapi_test::program_run node = winapi_test::run_program("/usr/bin/node", arguments);
  ASSERT_EQ(node.exit_code, 0) << node.output;
  std::vector<std::string> theirs = node_mask_lines(node.output);
  ASSERT_EQ(theirs.size(), std::size(date_oracle_locales) + 1);
  std::string node_icu = theirs.back();
  bool same_icu = node_icu == U_ICU_VERSION;
  for (size_t i = 0; i < std::size(date_oracle_locales); ++i) {
    SCOPED_TRACE(date_oracle_locales[i]);
    std::string ours = our_mask_line(date_oracle_locales[i]);
    if (same_icu) EXPECT_EQ(ours, theirs[i]);
    else if (ours != theirs[i])
      GTEST_SKIP() << "Node reads ICU " << node_icu << ", the engine ICU " << U_ICU_VERSION << ", and they differ for "
                   << date_oracle_locales[i] << ": not compared";
  }
}
