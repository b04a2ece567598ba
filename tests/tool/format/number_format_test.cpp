/*
 * Checks numbers written by a locale's rules: how a grouping text packs into one integer, how
 * plain numbers and currency amounts come out, and how options are read from an object in text
 * form. Options passed to the formatting calls override the locale, and a null pointer leaves
 * everything to it. Input that is not a number comes back unchanged, so the result alone does not
 * tell that formatting failed.
 */
#include "tool/format/number_format.h"

#include <gtest/gtest.h>

#include <string>

#include "support/strings.h"

namespace {

using test_support::str;

TEST(NumberFormat, locale_grouping_text) {
  // The group sizes become the digits of one decimal number. A final ";0" means that the last
  // group repeats and is dropped, so "3;2;0" gives 32; without it a 0 is appended, so "3;2" gives
  // 320. A first group that is no number or far too large gives plain 3.
  struct {
    const char16_t* text;
    unsigned packed;
  } cases[] = {{u"3;0", 3}, {u"3;2;0", 32}, {u"3", 30}, {u"3;2", 320}, {u"0", 0}, {u"x;0", 3}, {u"", 30},
               {u"99999999999;0", 3}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    EXPECT_EQ(tool::locale_grouping(c.text), c.packed);
  }
}

TEST(NumberFormat, numbers) {
  tool::number_format_options indian;
  // The packed 32 puts three digits next to the decimal point and then pairs, so 1234567 splits
  // into 12, 34 and 567.
  indian.grouping = int(tool::locale_grouping(u"3;2;0"));
  indian.grouping_separator = u",";
  indian.decimal_separator = u".";
  tool::number_format_options two_digits;
  // With only this set, the whole number 1234 gains ".00", although whole numbers get no fraction
  // when no options are passed.
  two_digits.precision = 2;
  struct {
    const char16_t* locale;
    const char16_t* number;
    const tool::number_format_options* options;
    std::u16string text;
  } cases[] = {
      {u"en-US", u"1234567", nullptr, u"1,234,567"},
      {u"en-US", u"1234567.891", nullptr, u"1,234,567.89"},  // the locale's digits when there is a point
      {u"de-DE", u"1234567.5", nullptr, u"1.234.567,50"},
      {u"en-US", u"-5", nullptr, u"-5"},
      {u"en-US", u"1234567", &indian, u"12,34,567"},
      {u"hi-IN", u"1234567", nullptr, u"12,34,567"},  // the locale's own 3;2;0
      {u"en-US", u"1234", &two_digits, u"1,234.00"},
      {u"en-US", u"not a number", nullptr, u"not a number"},  // unchanged when it cannot be formatted
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.number, c.number + std::char_traits<char16_t>::length(c.number)));
    EXPECT_EQ(str(tool::locale_format_number(c.locale, c.number, c.options)), c.text);
  }
}

TEST(NumberFormat, currency) {
  EXPECT_EQ(str(tool::locale_format_currency(u"en-US", u"1234.5", nullptr)), u"$1,234.50");
  tool::number_format_options euro;
  euro.currency_symbol = u"\u20AC";
  EXPECT_EQ(str(tool::locale_format_currency(u"de-DE", u"1234.5", &euro)), u"\u20AC1,234.50")
      << "every field the options leave takes the fixed default, not the locale's";
  EXPECT_EQ(str(tool::locale_format_currency(u"en-US", u"abc", &euro)), u"abc");
}

TEST(NumberFormat, options_from_value_text) {
  tool::number_format_options o;
  ASSERT_TRUE(o.parse(u"{currency:\"EUR\", precision:0, \"grouping-sep\":\" \", \"leading-zero\":true}"));
  EXPECT_EQ(str(o.currency_symbol), u"EUR");
  EXPECT_EQ(o.precision, 0);
  EXPECT_EQ(str(o.grouping_separator), u" ");
  EXPECT_EQ(o.leading_zero, 1);
  EXPECT_EQ(str(o.decimal_separator), u".") << "a missing key takes its default";
  EXPECT_EQ(o.grouping, 3);
  EXPECT_EQ(o.negative_order, 0);
  EXPECT_EQ(o.positive_order, 0);
  // Precision 0 rounds 1234.5 to 1235, the separator read above makes it "1 235", and negative
  // order 0 puts symbol and number in parentheses instead of writing a minus.
  EXPECT_EQ(str(tool::locale_format_currency(u"en-US", u"-1234.5", &o)), u"(EUR1 235)");

  // An empty object is valid and still fills the fields with defaults, unlike the texts below,
  // which are not objects.
  tool::number_format_options defaults;
  ASSERT_TRUE(defaults.parse(u"{}"));
  EXPECT_EQ(str(defaults.currency_symbol), u"$");
  EXPECT_EQ(defaults.precision, 2);
  EXPECT_EQ(defaults.leading_zero, 0);

  for (const char16_t* bad : {u"", u"[1,2]", u"42", u"{unclosed", u"\"text\""}) {
    // Made anew for each text, because the check needs a precision still at its initial -1: a
    // failed parse must not leave defaults behind.
    tool::number_format_options untouched;
    EXPECT_FALSE(untouched.parse(bad)) << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
    EXPECT_EQ(untouched.precision, -1);
  }
}

}  // namespace
