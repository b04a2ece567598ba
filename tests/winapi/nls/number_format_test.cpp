/*
 * Formats decimal strings through GetNumberFormatW and GetCurrencyFormatW and compares the UTF-16
 * text that comes back. Two helpers turn a call into a string, with a refused call shown as
 * "<failed>", so that results and refusals go through the same comparison. A null format takes the
 * locale's own settings, while a filled structure replaces them. Error codes are read right after
 * the call they belong to, before another can overwrite them.
 */
#include <gtest/gtest.h>

#include <string>

#include "winapi/test_text.h"
#include "windows.h"

namespace {

std::u16string number(LCID lcid, const char16_t* value, const NUMBERFMTW* format = nullptr) {
  char16_t text[128];
  int length = GetNumberFormatW(lcid, 0, value, format, text, 128);
  // The returned length counts the terminator, so one comes off. Zero means failure and has to be
  // caught first, because 0 - 1 as a size_t would be a huge length.
  return length ? std::u16string(text, size_t(length - 1)) : u"<failed>";
}

std::u16string currency(LCID lcid, const char16_t* value, const CURRENCYFMTW* format = nullptr) {
  char16_t text[128];
  int length = GetCurrencyFormatW(lcid, 0, value, format, text, 128);
  return length ? std::u16string(text, size_t(length - 1)) : u"<failed>";
}

// Writable arrays, because the format structures take non-const pointers to their separators and
// symbol.
char16_t dot[] = u".", comma[] = u",", dollar[] = u"$";

}  // namespace

TEST(NumberFormat, LocaleDefaults) {
  // Rounding goes half up and can carry: 0.995 becomes 1.00, and 999.999 gains a digit and with it
  // a separator. -0.001 rounds to zero and loses its sign. Locale 0x0439 groups three digits first
  // and then twos.
  struct {
    LCID lcid;
    const char16_t* value;
    std::u16string text;
  } cases[] = {
      {0x0409, u"1234567.891", u"1,234,567.89"}, {0x0409, u"-1234.5", u"-1,234.50"}, {0x0409, u"0.995", u"1.00"},
      {0x0409, u"999.999", u"1,000.00"},        {0x0409, u".5", u"0.50"},          {0x0409, u"-0.001", u"0.00"},
      {0x0409, u"42", u"42.00"},                {0x0407, u"1234567.891", u"1.234.567,89"},
      {0x0439, u"1234567", u"12,34,567.00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(number(c.lcid, c.value), c.text) << winapi_test::narrow(c.value) << " in " << std::hex << c.lcid;
}

TEST(NumberFormat, CallersFormat) {
  // The digits of grouping are read from the right of the number: 3 repeats threes, 32 takes three
  // and then repeats twos, 30 takes three once and leaves the rest whole, and 0 separates nothing.
  struct {
    UINT digits, leading_zero, grouping, negative_order;
    const char16_t* value;
    std::u16string text;
  } cases[] = {
      {0, 1, 32, 1, u"1234567", u"12,34,567"}, {0, 1, 30, 1, u"1234567", u"1234,567"}, {0, 1, 0, 1, u"1234567", u"1234567"},
      {0, 1, 3, 1, u"1234567", u"1,234,567"},  {2, 0, 3, 1, u"0.5", u".50"},           {3, 1, 3, 1, u"1.2", u"1.200"},
      {1, 1, 3, 0, u"-5", u"(5.0)"},           {1, 1, 3, 2, u"-5", u"- 5.0"},          {1, 1, 3, 3, u"-5", u"5.0-"},
      {1, 1, 3, 4, u"-5", u"5.0 -"},
  };
  for (const auto& c : cases) {
    NUMBERFMTW format{c.digits, c.leading_zero, c.grouping, dot, comma, c.negative_order};
    EXPECT_EQ(number(0x0409, c.value, &format), c.text)
        << winapi_test::narrow(c.value) << " grouping " << c.grouping << " order " << c.negative_order;
  }
}

TEST(NumberFormat, RefusesBadInput) {
  // A minus is the one sign accepted, and at least one digit must follow it.
  for (const char16_t* value : {u"12a", u"+1", u"1.2.3", u"", u"-", u".", u"1e5", u" 1"}) {
    EXPECT_EQ(number(0x0409, value), u"<failed>") << winapi_test::narrow(value);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  }
  NUMBERFMTW format{2, 1, 3, dot, comma, 9};
  EXPECT_EQ(number(0x0409, u"1", &format), u"<failed>");
  char16_t text[16];
  format.NegativeOrder = 1;
  // The flag is refused together with a caller's format, though the same format is now valid.
  EXPECT_EQ(GetNumberFormatW(0x0409, LOCALE_NOUSEROVERRIDE, u"1", &format, text, 16), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FLAGS));
  EXPECT_EQ(GetNumberFormatW(0x0409, 0, u"1234", nullptr, text, 4), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(GetNumberFormatW(0x0409, 0, u"1234", nullptr, nullptr, 0), 9) << "the size of 1,234.00 and its terminator";
}

TEST(CurrencyFormat, LocaleDefaultsAndCallersFormat) {
  EXPECT_EQ(currency(0x0409, u"1234.5"), u"$1,234.50");
  EXPECT_EQ(currency(0x0409, u"-1234.5"), u"-$1,234.50");
  EXPECT_EQ(currency(0x0407, u"1234.5"), u"1.234,50 \u20ac");
  EXPECT_EQ(currency(0x0407, u"-1234.5"), u"-1.234,50 \u20ac");
  EXPECT_EQ(currency(0x0411, u"1234"), u"\uffe51,234");
  // The sign of the value picks which order counts: -1 with {1, 5} uses only the 5, and 1 with {3,
  // 8} only the 3.
  struct {
    UINT positive, negative;
    const char16_t* value;
    std::u16string text;
  } cases[] = {
      {0, 0, u"-1", u"($1.00)"}, {1, 5, u"-1", u"-1.00$"}, {2, 9, u"-1", u"-$ 1.00"}, {3, 15, u"-1", u"(1.00 $)"},
      {3, 8, u"1", u"1.00 $"},   {2, 12, u"-1", u"$ -1.00"},
  };
  for (const auto& c : cases) {
    CURRENCYFMTW format{2, 1, 3, dot, comma, c.negative, c.positive, dollar};
    EXPECT_EQ(currency(0x0409, c.value, &format), c.text) << "orders " << c.positive << " " << c.negative;
  }
  // 16 is one past the last negative order, 15.
  CURRENCYFMTW bad{2, 1, 3, dot, comma, 16, 0, dollar};
  EXPECT_EQ(currency(0x0409, u"1", &bad), u"<failed>");
}
