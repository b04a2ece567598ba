// Intl and the locale functions of numbers and dates against Node's Intl on the same inputs, in
// seven locales. Node is given what the system's formats fix: the locale's own decimals
// (LOCALE_IDIGITS), the year of a short date written in full, and Latin digits. Exact only when
// both sides read one ICU release; otherwise both versions are named and the comparison skipped.
#include <gtest/gtest.h>
#include <unicode/uversion.h>
#include <winnls.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/strings.h"
#include "tool/os/locale.h"
#include "tool/text/string.h"
#include "xdomjs/script_view_fixture.h"

namespace {

const char16_t* const oracle_locales[] = {u"en-US", u"de-DE", u"fr-FR", u"ru-RU", u"ar-EG", u"hi-IN", u"ja-JP"};

// The inputs, as a script literal both sides read: [locale, decimals] pairs, numbers with
// decimals, instants in milliseconds, sensitivities and pairs of texts.
std::string inputs_literal() {
  std::string locales;
  for (const char16_t* l : oracle_locales) {
    tool::ustring digits = tool::locale_info(tool::locale_name_to_lcid(l), LOCALE_IDIGITS);
    locales += (locales.empty() ? "[" : ",") + std::string("['") + test_support::ascii(l) + "'," +
               test_support::ascii(digits) + "]";
  }
  return "({locales:" + locales + "]," +
         "numbers:[1234.5,-1234567.891,0.25,-0.5,98765.4321,12.3]," +
         "instants:[Date.UTC(2024,2,5,14,5,9),Date.UTC(1999,11,31,23,59,58),Date.UTC(2031,6,1,0,0,1)]," +
         "sensitivities:['base','accent','case','variant']," +
         "pairs:[['a','b'],['a','A'],['a','\\u00e1'],['resume','r\\u00e9sum\\u00e9'],['Apple','apple'],"
         "['\\u00e9','E'],['\\uff21','A'],['\\u30a2','\\u3042'],['\\u30ab','\\u304c']]})";
}

// Both sides write one line per case: kind, locale, input, then the values, split by \x1f.
constexpr const char* cases_script = R"(
function cases(data, number, date, sign) {
  const out = [];
  const kinds = ['short date', 'full date', 'short time', 'medium time'];
  for (const [l, digits] of data.locales) {
    for (const n of data.numbers) out.push(['number', l, n].concat(number(l, digits, n)));
    for (const t of data.instants)
      for (const k of kinds) out.push([k, l, t].concat(date(l, k, new Date(t))));
    for (const s of data.sensitivities)
      for (const [a, b] of data.pairs) out.push(['compare ' + s, l, a + ' ' + b, String(sign(l, s, a, b))]);
  }
  return out.map(c => c.join('\x1f')).join('\n');
}
)";

// Ours: the Intl class, then the locale function of the same form.
constexpr const char* our_calls = R"(
cases(inputs,
  (l, digits, n) => [new Intl.NumberFormat(l).format(n), n.toLocaleString(l)],
  (l, k, d) => {
    const [part, style] = k.split(' ').reverse();
    const utc = {timeZone: 'UTC'};
    if (part == 'date')
      return [new Intl.DateTimeFormat(l, {dateStyle: style}).format(d),
              d.toLocaleDateString(l, style == 'short' ? {timeZone: 'UTC', dateStyle: 'short'} : utc)];
    return [new Intl.DateTimeFormat(l, {timeStyle: style}).format(d),
            d.toLocaleTimeString(l, style == 'short' ? {timeZone: 'UTC', timeStyle: 'short'} : utc)];
  },
  (l, s, a, b) => new Intl.Collator(l, {sensitivity: s}).compare(a, b))
)";

constexpr const char* node_calls = R"(
const latin = t => t.replace(/[\u0660-\u0669]/g, c => String.fromCharCode(c.charCodeAt(0) - 0x0660 + 48));
const written = (l, options, d) => {
  const f = new Intl.DateTimeFormat(l, Object.assign({timeZone: 'UTC'}, options));
  if (options.dateStyle != 'short') return latin(f.format(d));
  return latin(f.formatToParts(d).map(p => p.type == 'year' ? String(d.getUTCFullYear()) : p.value).join(''));
};
process.stdout.write(cases(inputs,
  (l, digits, n) => latin(new Intl.NumberFormat(l, {minimumFractionDigits: digits, maximumFractionDigits: digits}).format(n)),
  (l, k, d) => {
    const [part, style] = k.split(' ').reverse();
    return written(l, part == 'date' ? {dateStyle: style} : {timeStyle: style}, d);
  },
  (l, s, a, b) => Math.sign(new Intl.Collator(l, {sensitivity: s}).compare(a, b))));
)";

// Where the system's comparison differs from ICU's own by its flags: width and kana type are
// ignored at every sensitivity (ICU's "variant" counts them outside Japanese).
struct system_difference {
  const char* kind;
  const char* input;
  const char* ours;
};
const system_difference system_differences[] = {
    {"compare variant", "\xef\xbc\xa1 A", "0"},
    {"compare variant", "\xe3\x82\xa2 \xe3\x81\x82", "0"},
};

std::vector<std::string> pieces_of(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, separator)) out.push_back(item);
  return out;
}

TEST(IntlNodeOracle, FormatsAndOrdersAsNodeOnTheSameInputs) {
  std::string inputs = "const inputs = " + inputs_literal() + ";\n";
  winapi_test::program_run node =
      winapi_test::run_program("/usr/bin/node", {"-e", inputs + cases_script + node_calls + "\nprocess.stdout.write('\\n' + process.versions.icu)"});
  ASSERT_EQ(node.exit_code, 0) << node.output;
  std::vector<std::string> theirs = pieces_of(node.output, '\n');
  std::string node_icu = theirs.back();
  theirs.pop_back();

  script_test::scripted_page page("<html><body></body></html>");
  std::vector<std::string> ours = pieces_of(page.eval((inputs + cases_script + our_calls).c_str()), '\n');
  ASSERT_EQ(ours.size(), theirs.size());
  if (node_icu != U_ICU_VERSION)
    GTEST_SKIP() << "Node reads ICU " << node_icu << ", the engine ICU " << U_ICU_VERSION << ": not compared";

  std::map<std::pair<std::string, std::string>, std::string> dialect;
  for (const system_difference& d : system_differences) dialect[{d.kind, d.input}] = d.ours;
  for (size_t i = 0; i < ours.size(); ++i) {
    std::vector<std::string> our_fields = pieces_of(ours[i], '\x1f'), their_fields = pieces_of(theirs[i], '\x1f');
    ASSERT_GE(our_fields.size(), 4u) << ours[i];
    ASSERT_EQ(their_fields.size(), 4u) << theirs[i];
    SCOPED_TRACE(our_fields[0] + " " + our_fields[1] + " of " + our_fields[2]);
    auto d = dialect.find({our_fields[0], our_fields[2]});
    std::string expected = d != dialect.end() ? d->second : their_fields[3];
    for (size_t f = 3; f < our_fields.size(); ++f) EXPECT_EQ(our_fields[f], expected) << (f == 3 ? "Intl" : "locale function");
  }
}

}  // namespace
