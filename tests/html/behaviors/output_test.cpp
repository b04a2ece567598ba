// Outputs: values formatted by type for the document's language, against Debian's nodejs on the
// same values and locales; the fallback text, "invalid" and "negative"; the content kept as one
// text node.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "controls_page.h"
#include "html/behaviors/output.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "support/run_program.h"

namespace {

using controls_test::controls_page;

// What node prints for one case, by the options of Intl that give the engine's forms: numbers
// with the locale's two fraction digits, currency in the locale's own currency, dates short
// (numeric, two-digit day and month where the locale writes them) and long, times short (no
// seconds) and long, all in UTC. The no-break spaces of either side count as spaces: the
// locale tables differ in which kind of space they put before a currency sign.
const char* const intl_script = R"(
const cases = JSON.parse(process.argv[1]);
const currencies = {"en-US": "USD", "de-DE": "EUR", "fr-FR": "EUR", "ja-JP": "JPY"};
const padded = {"en-US": "numeric", "de-DE": "2-digit", "fr-FR": "2-digit", "ja-JP": "2-digit"};
const hours = {"en-US": "numeric", "de-DE": "2-digit", "fr-FR": "2-digit", "ja-JP": "numeric"};
for (const [locale, type, value, format] of cases) {
  let text;
  if (type === "decimal")
    text = new Intl.NumberFormat(locale, {minimumFractionDigits: 2, maximumFractionDigits: 2}).format(value);
  else if (type === "currency")
    text = new Intl.NumberFormat(locale, {style: "currency", currency: currencies[locale]}).format(value);
  else if (type === "date" && format === "long")
    text = new Intl.DateTimeFormat(locale, {dateStyle: "full", timeZone: "UTC"}).format(new Date(value));
  else if (type === "date")
    text = new Intl.DateTimeFormat(locale, {year: "numeric", month: padded[locale], day: padded[locale],
                                            timeZone: "UTC"}).format(new Date(value));
  else
    text = new Intl.DateTimeFormat(locale, {hour: hours[locale], minute: "2-digit",
                                            second: format === "long" ? "2-digit" : undefined,
                                            timeZone: "UTC"}).format(new Date(value));
  console.log(text.replace(/[\u00a0\u202f]/g, " "));
}
)";

struct intl_case {
  const char* type;
  const char* value;  // as the "value" attribute gives it, and as node reads it
  const char* format;
};

TEST(OutputControls, TypesAndLocalesAgainstIntl) {
  const intl_case cases[] = {
      {"decimal", "1234.5", ""},       {"decimal", "-98765.4321", ""},  {"decimal", "0.07", ""},
      {"decimal", "1000000", ""},      {"currency", "1234.5", ""},      {"currency", "-42.25", ""},
      {"date", "2024-03-15T13:45:30Z", ""}, {"date", "2024-03-15T13:45:30Z", "long"},
      {"date", "1999-12-31T23:59:59Z", "short"}, {"time", "2024-03-15T13:45:30Z", ""},
      {"time", "2024-03-15T09:05:07Z", "long"},
  };
  const char* const locales[] = {"en-US", "de-DE", "fr-FR", "ja-JP"};
  std::string markup, json = "[";
  int n = 0;
  for (const char* locale : locales)
    for (const intl_case& c : cases) {
      markup += std::string("<output id=o") + std::to_string(n++) + " lang=" + locale + " type=" + c.type +
                " timezone=utc format='" + c.format + "' value='" + c.value + "'></output>";
      bool number = c.type == std::string("decimal") || c.type == std::string("currency");
      json += std::string(json.size() > 1 ? "," : "") + "[\"" + locale + "\",\"" + c.type + "\"," +
              (number ? std::string(c.value) : "\"" + std::string(c.value) + "\"") + ",\"" + c.format + "\"]";
    }
  json += "]";
  winapi_test::program_run node = winapi_test::run_program("/usr/bin/node", {"-e", intl_script, json});
  ASSERT_EQ(node.exit_code, 0) << node.output;
  controls_page p(markup);
  const std::regex no_break_space("\xC2\xA0|\xE2\x80\xAF");
  size_t start = 0;
  for (int i = 0; i < n; ++i) {
    size_t end = node.output.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    std::string theirs = node.output.substr(start, end - start);
    start = end + 1;
    std::string digits = std::to_string(i);
    std::u16string id = u"o" + std::u16string(digits.begin(), digits.end());
    html::element* o = p.at(id.c_str());
    EXPECT_EQ(std::regex_replace(test_support::utf8(o->get_text()), no_break_space, " "), theirs) << locales[i / std::size(cases)] << " " << cases[i % std::size(cases)].type
                                           << " " << cases[i % std::size(cases)].value << " "
                                           << cases[i % std::size(cases)].format;
  }
}

// A case: the markup's attributes, the value set, and what shows: the text, "invalid" and
// "negative" (1 set, 0 clear). Both marks are set before the value, so a mark the type leaves
// alone stays set.
struct state_case {
  const char* attributes;
  tool::value value;
  const char* text;
  int invalid, negative;
};

TEST(OutputControls, FallbackInvalidAndNegative) {
  auto literal = [](const char16_t* text) { return tool::value::make_string(tool::wchars(text)); };
  const std::u16string fraction_digits = u"0." + std::u16string(400, u'3');
  const state_case cases[] = {
      {"type=integer", tool::value::make_float(-2.5), "-3", 0, 1},
      {"type=integer", literal(u"41.6"), "42", 0, 0},
      {"type=integer", tool::value::make_int64(-9000000000000), "-9000000000000", 0, 1},
      {"type=integer novalue=none", literal(u"many"), "none", 1, 1},
      {"type=integer placeholder=empty", tool::value(), "empty", 1, 1},
      {"type=integer novalue=none", tool::value::make_float(1e308), "none", 1, 1},
      {"type=decimal novalue=none", tool::value::make_float(NAN), "none", 1, 1},
      {"type=currency novalue=none", tool::value::make_float(-INFINITY), "none", 1, 1},
      {"type=decimal lang=en-US", literal(u"3.14159"), "3.14", 0, 0},
      {"type=decimal lang=en-US format='{precision:4}'", literal(u"3.14159"), "3.1416", 0, 0},
      {"type=currency lang=en-US", tool::value::make_float(-5), "-$5.00", 0, 1},
      // Past what the system formats, the number keeps its plain text.
      {"type=decimal lang=en-US", tool::value::make_float(1e308), nullptr, 0, 0},
      {"type=decimal lang=en-US", tool::value::make_string(tool::wchars(fraction_digits.data(), fraction_digits.size())), "0.33", 0, 0},
      {"type=date novalue=none", tool::value::make_int(5), "none", 1, 1},
      {"type=date novalue=none timezone=+10:00", tool::value::make_date(INT64_MAX - 5, 1), "none", 1, 1},
      {"type=date lang=en-US timezone=+05:30", literal(u"2024-03-15T20:00:00Z"), "3/16/2024", 0, 1},
      {"type=time lang=en-US timezone=-01:00", literal(u"2024-03-15T20:00:00Z"), "7:00 PM", 0, 1},
      {"type=time lang=en-US timezone=utc format=HH.mm", literal(u"2024-03-15T20:07:00Z"), "20.07", 0, 1},
      {"", tool::value::make_float(-1.5), "-1.5", -1, -1},
      {"type=enum", literal(u"Spades"), "Spades", -1, -1},
  };
  for (const state_case& c : cases) {
    controls_page p(std::string("<output id=o ") + c.attributes + "></output>");
    html::element* o = p.at(u"o");
    // The state a plain output must leave as it found it.
    o->set_state(p.v(), html::state::invalid);
    o->set_attribute(html::attribute_id_of_cstr("negative"), tool::ustring(), p.v());
    ASSERT_TRUE(p.v()->set_element_value(o, c.value)) << c.attributes;
    std::string shown = test_support::utf8(o->get_text());
    if (c.text) EXPECT_EQ(shown, c.text) << c.attributes;
    else EXPECT_GT(shown.size(), 300u) << c.attributes;
    EXPECT_EQ(p.has(u"o", html::state::invalid), c.invalid != 0) << c.attributes;
    EXPECT_EQ(o->attributes.has(html::attribute_id_of_cstr("negative")), c.negative != 0) << c.attributes;
    tool::value back;
    EXPECT_TRUE(p.v()->get_element_value(o, back));
    EXPECT_TRUE(back == c.value || (c.value.type() == tool::value::t_float && back.type() == tool::value::t_float))
        << c.attributes << ": the value set, not its text";
  }
}

TEST(OutputControls, LaterValuesClearTheMarksAndKeepOneTextNode) {
  controls_page p("<output id=o type=currency lang=en-US novalue='n/a' value=-3><b>old</b> content</output>");
  html::element* o = p.at(u"o");
  ASSERT_EQ(o->children.length(), 1u);
  EXPECT_EQ(test_support::utf8(o->get_text()), "-$3.00");
  EXPECT_TRUE(o->attributes.has(html::attribute_id_of_cstr("negative")));
  o->set_attribute(html::attribute::id_value, tool::ustring(u"x"), p.v());
  EXPECT_EQ(test_support::utf8(o->get_text()), "n/a");
  EXPECT_TRUE(p.has(u"o", html::state::invalid));
  o->set_attribute(html::attribute::id_value, tool::ustring(u"7"), p.v());
  EXPECT_EQ(test_support::utf8(o->get_text()), "$7.00");
  EXPECT_FALSE(p.has(u"o", html::state::invalid));
  EXPECT_FALSE(o->attributes.has(html::attribute_id_of_cstr("negative")));
  p.settle();
  html::node* kept = o->children[0].ptr();
  EXPECT_TRUE(p.v()->set_element_value(o, tool::value::make_int(7)));
  EXPECT_EQ(o->children[0].ptr(), kept);
  EXPECT_TRUE(p.v()->set_element_value(o, tool::value::make_int(8)));
  EXPECT_EQ(o->children[0].ptr(), kept) << "the one text node takes the new text";
  EXPECT_EQ(test_support::utf8(o->get_text()), "$8.00");
}

}  // namespace
