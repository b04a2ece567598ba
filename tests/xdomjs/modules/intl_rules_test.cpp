// The locale functions' and the Intl classes' own rules, which no other implementation shares:
// strings passed through, "percent" as a decimal number, the currency symbol, the styles and
// pictures, the defaults, time values the formats cannot hold, and the errors.
#include <gtest/gtest.h>

#include "xdomjs/runtime/trovex_page.h"
#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::expect_evals;

// Evaluated on a page before its cases, which then share d and U. The instant is Tuesday, 5 March
// 2024, 14:05:09 UTC; U pins the zone so that the expected hour does not depend on the machine's.
constexpr const char* instant = "const d = new Date(Date.UTC(2024, 2, 5, 14, 5, 9)); const U = {timeZone: 'UTC'};";

// The page is German while most cases name en-US, so a call that falls back to the document's
// language is told apart by its separators: 1.234,50 against 1,234.50.
TEST(IntlRules, Numbers) {
  script_test::scripted_page page("<html lang='de-DE'><body></body></html>");
  // "percent" neither multiplies by 100 nor adds a sign, so 0.256 is just rounded to 0.26. The
  // double nearest to 1.005 lies slightly below it and would round to 1.00 by value; rounding its
  // text gives 1.01. A text with an exponent is returned by the class unchanged ("1e+21"), while
  // toLocaleString writes the same number out in full. An option whose valueOf throws is dropped
  // and the default decimals are used, but a receiver that throws is a TypeError.
  expect_evals(page, {
      {"new Intl.NumberFormat('en-US').format('12345.678 apples')", "12345.678 apples"},
      {"new Intl.NumberFormat('en-US', {style: 'percent'}).format(0.256)", "0.26"},
      {"new Intl.NumberFormat('en-US').format(1234)", "1,234"},
      {"new Intl.NumberFormat('en-US', {style: 'currency'}).format(-1234.5)", "-$1,234.50"},
      {"new Intl.NumberFormat('en-US').format()", "undefined"},
      // The number's script text is what gets formatted: its shortest digits, rounded as text.
      {"new Intl.NumberFormat('en-US').format(1.005)", "1.01"},
      {"new Intl.NumberFormat('en-US').format(0.1 + 0.2)", "0.30"},
      {"new Intl.NumberFormat('en-US').format(2 ** 53)", "9,007,199,254,740,992"},
      {"new Intl.NumberFormat('en-US').format(-1e20)", "-100,000,000,000,000,000,000"},
      {"new Intl.NumberFormat('en-US').format(1e21) + ' ' + new Intl.NumberFormat('en-US').format(1e-7)", "1e+21 1e-7"},
      {"new Intl.NumberFormat('en-US').format(-0) + ' ' + new Intl.NumberFormat('en-US').format(12n)", "0 12"},
      {"Intl.NumberFormat.prototype.format.call({}, 0.5) == new Intl.NumberFormat().format(0.5)", "true"},
      // Six decimals printed, the locale's own count kept; none when none are asked.
      {"(1234.5678).toLocaleString('en-US')", "1,234.57"},
      {"(1234.5678).toLocaleString('en-US', {maximumFractionDigits: 0})", "1,235"},
      {"(1234.5678).toLocaleString('en-US', {maximumFractionDigits: 3})", "1,234.568"},
      {"(1234.5).toLocaleString('en-US', {maximumFractionDigits: {valueOf() { throw 1; }}})", "1,234.50"},
      // Currency: the symbol given, or none; "." and "," whatever the locale.
      {"(1234.5).toLocaleString('de-DE', {style: 'currency', currency: 'EUR'})", "EUR1,234.50"},
      {"(1234.5).toLocaleString('de-DE', {style: 'currency'})", "1,234.50"},
      // No locale: the document's language.
      {"(1234.5).toLocaleString()", "1.234,50"},
      {"(-0.5).toLocaleString('fr-FR')", "-0,50"},
      {"(NaN).toLocaleString('en-US') + ' ' + (-Infinity).toLocaleString('en-US')", "NaN -Infinity"},
      {"(1e21).toLocaleString('en-US', {maximumFractionDigits: 0})", "1,000,000,000,000,000,000,000"},
      {"Number.prototype.toLocaleString.call({valueOf() { throw 1; }})", "TypeError: number expected"},
  });
}

// The German page again makes the fallback visible: 5 is not a locale, so the date comes out in
// German, and an options object in the first place is recognised as such.
TEST(IntlRules, Dates) {
  script_test::scripted_page page("<html lang='de-DE'><body></body></html>");
  page.eval(instant);
  // toLocaleString goes to the short form of both parts as soon as one style is given, even
  // {timeStyle: 'medium'}. The one-part functions ignore the other part's style:
  // toLocaleDateString with a timeStyle still writes the full date. The earliest date that can be
  // written is 1 January 1601; the day before is "Invalid Date", and so are both ends of the
  // script's own range, 8.64e15 milliseconds either side of 1970.
  expect_evals(page, {
      {"d.toLocaleString('en-US', U)", "Tuesday, March 5, 2024 2:05:09 PM"},
      {"d.toLocaleString('en-US', {timeZone: 'UTC', dateStyle: 'short'})", "3/5/2024 2:05 PM"},
      {"d.toLocaleString('en-US', {timeZone: 'UTC', timeStyle: 'medium'})", "3/5/2024 2:05 PM"},
      {"d.toLocaleDateString('en-US', {timeZone: 'UTC', timeStyle: 'short'})", "Tuesday, March 5, 2024"},
      {"d.toLocaleTimeString('en-US', {timeZone: 'UTC', dateStyle: 'short'})", "2:05:09 PM"},
      {"d.toLocaleDateString('fr-FR', {timeZone: 'UTC', format: 'dddd d MMMM'})", "mardi 5 mars"},
      {"d.toLocaleTimeString('en-US', {timeZone: 'UTC', format: 'HH:mm'})", "14:05"},
      // Options in the place of the locale; no locale: the document's language.
      {"d.toLocaleDateString({timeZone: 'UTC', dateStyle: 'short'})", "05.03.2024"},
      {"d.toLocaleDateString(5, U)", "Dienstag, 5. März 2024"},
      // Time values the formats cannot hold.
      {"new Date(NaN).toLocaleString()", "Invalid Date"},
      {"Date.prototype.toLocaleDateString.call(Infinity)", "Invalid Date"},
      {"Date.prototype.toLocaleTimeString.call(-Infinity)", "Invalid Date"},
      {"new Date(8.64e15).toLocaleString('en-US', U)", "Invalid Date"},
      {"new Date(-8.64e15).toLocaleDateString('en-US', U)", "Invalid Date"},
      {"new Date(Date.UTC(1600, 11, 31)).toLocaleDateString('en-US', U)", "Invalid Date"},
      {"new Date(Date.UTC(1601, 0, 1)).toLocaleDateString('en-US', {timeZone: 'UTC', dateStyle: 'short'})", "1/1/1601"},
      {"Date.prototype.toLocaleString.call({valueOf() { throw 1; }})", "TypeError: number expected"},
      {"Date.prototype.toLocaleString.length + ' ' + Number.prototype.toLocaleString.length", "0 0"},
  });
}

// No case here gives a time zone, and the expected hour is still that of the UTC instant, 14:05.
TEST(IntlRules, DateTimeFormats) {
  script_test::scripted_page page("<html><body></body></html>");
  page.eval(instant);
  // A part is written if its style was given, so a formatter without styles, or a receiver that is
  // no formatter, gives an empty text. A style that is not a known word is used as a picture:
  // 'yyyy-MM-dd' and 'HH' give "2024-03-05 14", with a space between the parts. The argument has
  // to be a Date object: an invalid Date is answered with "Invalid Date", but the same instant as
  // a number is a TypeError.
  expect_evals(page, {
      {"new Intl.DateTimeFormat('en-US').format(d)", ""},
      {"new Intl.DateTimeFormat('en-US', {timeStyle: 'short'}).format(d)", "2:05 PM"},
      {"new Intl.DateTimeFormat('en-US', {dateStyle: 'long', timeStyle: 'long'}).format(d)", "Tuesday, March 5, 2024 2:05:09 PM"},
      {"new Intl.DateTimeFormat('en-US', {dateStyle: 'yyyy-MM-dd', timeStyle: 'HH'}).format(d)", "2024-03-05 14"},
      {"Intl.DateTimeFormat.prototype.format.call({}, d)", ""},
      {"new Intl.DateTimeFormat('en-US', {dateStyle: 'short'}).format(new Date(NaN))", "Invalid Date"},
      {"new Intl.DateTimeFormat('en-US', {dateStyle: 'short'}).format(new Date(8.64e15))", "Invalid Date"},
      {"new Intl.DateTimeFormat('en-US', {dateStyle: 'short'}).format(d.getTime())", "TypeError: Date expected"},
      {"new Intl.DateTimeFormat().format()", "TypeError: Date expected"},
  });
}

TEST(IntlRules, Collators) {
  script_test::scripted_page page("<html><body></body></html>");
  // The order counts: the first case declares base and the second uses it. A missing argument
  // compares as an empty text and not as "undefined", so compare('a') is 1 and compare() is 0. An
  // unknown sensitivity still tells 'a' from 'A'. compare is a plain method that needs its
  // receiver, so handing it to sort() on its own is refused.
  expect_evals(page, {
      {"const base = Intl.Collator('en-US', {sensitivity: 'base'}); base instanceof Intl.Collator", "true"},
      {"base.compare('resume', 'R\\u00e9sum\\u00e9')", "0"},
      {"new Intl.Collator({sensitivity: 'base'}).compare('a', 'A')", "0"},
      {"new Intl.Collator('en-US', {sensitivity: 'whatever'}).compare('a', 'A')", "-1"},
      {"new Intl.Collator('en-US').compare('a')", "1"},
      {"new Intl.Collator('en-US').compare()", "0"},
      {"['b', 'a', 'C'].sort(new Intl.Collator('en-US').compare).join()", "TypeError: Collator instance required"},
      {"Intl.Collator.prototype.compare.call({}, 'a', 'b')", "TypeError: Collator instance required"},
  });
}

// Unlike Intl.Collator, which the previous test calls without new, Intl.NumberFormat has to throw
// a TypeError when called that way.
TEST(IntlRules, ClassShapes) {
  // Per class: its name, then writable, enumerable, configurable, the constructor's length and the
  // tag that toString reads. The last part derives a class and reads a getter of its own, which
  // fails if the constructor returns an object without the derived prototype. The script ends in
  // an expression, so the standalone run below can append to it.
  const char* shapes =
      "const names = ['NumberFormat', 'DateTimeFormat', 'Collator'];"
      "names.map(n => { const p = Object.getOwnPropertyDescriptor(Intl, n);"
      "  return [n, p.writable, p.enumerable, p.configurable, Intl[n].length,"
      "    Object.prototype.toString.call(new Intl[n]())].join(' '); }).join('|') + '|' +"
      "(() => { try { Intl.NumberFormat(); } catch (e) { return e instanceof TypeError; } })() + ' ' +"
      "(new (class extends Intl.NumberFormat { get x() { return 1; } })('en-US')).x";
  const char* expected =
      "NumberFormat false false true 2 [object NumberFormat]|DateTimeFormat false false true 2 [object "
      "DateTimeFormat]|Collator false false true 2 [object Collator]|true 1";
  script_test::scripted_page page("<html><body></body></html>");
  EXPECT_EQ(page.eval(shapes), expected);
  // The same shapes are expected without a page, and a named locale works there too: 1.5 is "1,50"
  // in German.
  EXPECT_EQ(script_test::eval_standalone(std::string(shapes) + "+ ' ' + (1.5).toLocaleString('de-DE')", "@path", "P"),
            std::string(expected) + " 1,50");
}

}  // namespace
