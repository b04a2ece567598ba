// "printf" and "scanf": the C library's snprintf and sscanf as the oracle of the conversions
// they share, then the script layer's own conversions and refusals.
#include "xdomjs/modules/formatted_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <string>

#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::scripted_page;

// Adds the quotes and escapes nothing, so a backslash in the text is read as a script escape and
// an apostrophe would end the literal early.
std::string quoted(const char* text) { return std::string("'") + text + "'"; }

// The value is spliced in as script source while the format is quoted here: a number goes in as it
// is, a text has to come through quoted() first. "%5d" with "-42" evaluates printf('%5d', -42).
std::string printed(scripted_page& page, const char* format, const std::string& value) {
  return page.eval(("printf(" + quoted(format) + ", " + value + ")").c_str());
}

// One format string goes to both sides, and the C side reads its argument by the type the format
// names. That is why the rows are split into three tables by argument type: an int, a double and a
// text cannot share one snprintf call.
TEST(ScriptPrintf, AgreesWithSnprintf) {
  scripted_page page("<html><body></body></html>");
  char expected[128];
  // "%u", "%x", "%X" and "%o" read the int's bits as unsigned, so -1 has to come out as 4294967295
  // under "%u" and as FFFFFFFF under "%X". The script's number must therefore be wrapped to 32
  // bits before it is printed.
  struct int_row {
    const char* format;
    int value;
  } ints[] = {{"%d", 42},     {"%5d", -42},    {"%05d", 42},   {"%x", 255},  {"%X", -1},   {"%o", 8},
              {"%u", -1},     {"%i", 7},       {"%.3d", 5},    {"%8.3d", -5}, {"%c", 65},  {"%3c", 97},
              {"[%d]", 0},    {"%08x", 48879}};
  for (const int_row& r : ints) {
    std::snprintf(expected, sizeof expected, r.format, r.value);
    EXPECT_EQ(printed(page, r.format, std::to_string(r.value)), expected) << r.format << " " << r.value;
  }
  // These rows fix rounding, zero padding and sign: "%010.3f" of -2.25 is ten characters with the
  // zeros after the minus, and "%f" of -1e-7 keeps its minus although all its printed decimals are
  // zero.
  struct double_row {
    const char* format;
    double value;
  } doubles[] = {{"%f", 3.14159}, {"%.2f", 1234.5678}, {"%5.2f", 3.14159}, {"%010.3f", -2.25},
                 {"%.0f", 7.0},   {"%g", 3.14159},     {"%8.3f", 0.001},   {"%f", -1e-7}};
  for (const double_row& r : doubles) {
    std::snprintf(expected, sizeof expected, r.format, r.value);
    // The shortest digits that read back as the same double, so both sides format one value.
    // std::to_string would keep six decimals and turn -1e-7 into zero. to_chars writes no
    // terminator, hence the byte held back for it.
    char number[32];
    *std::to_chars(number, number + sizeof number - 1, r.value).ptr = 0;
    EXPECT_EQ(printed(page, r.format, number), expected) << r.format << " " << r.value;
  }
  // Precision cuts the text before width pads it: "%5.1s" of "xyz" is four spaces and "x".
  struct text_row {
    const char* format;
    const char* value;
  } texts[] = {{"%s", "abc"}, {"%10s", "abc"}, {"%.2s", "abc"}, {"%5.1s", "xyz"}, {"<%s>", ""}};
  for (const text_row& r : texts) {
    std::snprintf(expected, sizeof expected, r.format, r.value);
    EXPECT_EQ(printed(page, r.format, quoted(r.value)), expected) << r.format << " " << r.value;
  }
}

TEST(ScriptPrintf, OwnConversions) {
  scripted_page page("<html><body></body></html>");
  // A script that throws is expected as "Name: message". "%*d" takes its width from the arguments
  // ahead of the value, so 5 and 42 give "   42". A directive with a flag the formatter does not
  // take is copied as written and uses up no argument, which leaves 42 for the second directive of
  // '%-5d%d'. A directive without an argument prints nothing. "%S" escapes first and counts width
  // and precision on the escaped text: '<' is the four characters of "&lt;", so "%5S" adds one
  // space and "%.4S" of '<b>' stops right after them.
  script_test::expect_evals(
      page, {
                {"printf('%5.2f|%*d|', 3.14159, 5, 42)", " 3.14|   42|"},
                {"printf('%d %d', '12', 2 ** 32 + 5)", "12 5"},
                {"printf('%-5d%d', 42)", "%-5d42"},
                {"printf('%ld|%+d|% d|%#x', 1, 2, 3)", "%ld|%+d|% d|%#x"},
                {"printf('%S', '<a href=\"x\">&\\'\\t')", "&lt;a href=&quot;x&quot;&gt;&amp;&apos;&#9;"},
                {"printf('%5S|%.4S', '<', '<b>')", " &lt;|&lt;"},
                {"printf('%v', {a: [1, 'x'], b: null})", "{\"a\":[1,\"x\"],\"b\":null}"},
                {"printf('%V', {a: [1]})", "{\n  \"a\": [\n    1\n  ]\n}"},
                {"printf('%O|%10v|%v', 1, 'x', undefined)", "1|\"x\"|undefined"},
                {"printf('%o %v', 8, 8)", "10 8"},
                {"printf('100%%')", "100%"},
                {"printf('%5%d', 1)", "%5%d"},
                {"printf('%d and %s')", " and "},
                {"printf('tail %5')", "tail "},
                {"printf()", ""},
                {"printf(12, 1)", "12"},
                {"printf('%s', {toString() { throw 1; }})", "[object]"},
                {"printf('%c%C', 0x416, 0x263A)", "\u0416\u263A"},
                {"printf('%s %s', 'a', 'b', 'left over')", "a b"},
                {"printf('%d', Symbol())", "TypeError: int expected"},
                {"printf('%*d', Symbol(), 1)", "TypeError: int expected"},
                {"printf('%c', 1n)", "TypeError: int expected"},
                {"printf('%f', Symbol())", "TypeError: number expected"},
                {"try { let o = {}; o.o = o; printf('%v', o) } catch (e) { e.name }", "TypeError"},
                {"[printf.length, scanf.length].join()", "2,2"},
            });
}

// A width or precision past 32 bits is the formatter's limit rather than its low 32 bits, and
// a text longer than a script string is refused, not laid out.
TEST(ScriptPrintf, WidthsPast32BitsAreTheLimit) {
  scripted_page page("<html><body></body></html>");
  // The low 32 bits of 2 ** 32 + 2 are 2, which would cut 'abc' to "ab"; the whole text shows that
  // the precision was held at the limit. A huge precision is harmless for a text, which it can
  // only shorten, but a number is filled up with zeros to reach it, so "%.4294967297d" is refused.
  // A negative width from the arguments pads on the right, and NaN counts as no width.
  script_test::expect_evals(page, {
                                      {"printf('%.*s', 2 ** 32 + 2, 'abc')", "abc"},
                                      {"printf('%.99999999999s|', 'abc')", "abc|"},
                                      {"printf('%*d', 2 ** 32 + 5, 1)", "RangeError: invalid string length"},
                                      {"printf('%99999999999d', 1)", "RangeError: invalid string length"},
                                      {"printf('%.4294967297d', 1)", "RangeError: invalid string length"},
                                      {"printf('%*d', -(2 ** 40), 1)", "RangeError: invalid string length"},
                                      {"printf('%*d|', -3, 1)", "1  |"},
                                      {"printf('%*d', NaN, 1)", "1"},
                                      {"printf('%8d', 1).length", "8"},
                                  });
}

// A float passed here is widened first, so its digits are those of the double it becomes.
std::string shortest(double d) {
  char number[32];
  *std::to_chars(number, number + sizeof number - 1, d).ptr = 0;
  return number;
}

// The items come back as one text split by "|", and an empty array gives an empty text. No input
// may hold a "|" itself, or two different lists could look alike.
std::string scanned(scripted_page& page, const char* format, const char* input) {
  return page.eval(("scanf(" + quoted(format) + ", " + quoted(input) + ").join('|')").c_str());
}

// sscanf returns how many items it stored, and that many are compared, so a match that stops early
// must stop at the same item on both sides: "%d,%d" over "5;6" gives "5" alone.
TEST(ScriptScanf, AgreesWithSscanf) {
  scripted_page page("<html><body></body></html>");
  struct row {
    const char* format;
    const char* input;
  };
  // A count of zero or EOF (-1) skips the loop and gives an empty text, the same as join() of an
  // empty array.
  auto joined = [](auto* items, int n, auto text) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "|" : "") + text(items[i]);
    return out;
  };
  // Results are read back as signed ints: "%u" over "4000000000" is expected as -294967296, which
  // is 4000000000 - 4294967296. "%i" picks the base from the prefix, so "0x1A 010 -9" gives 26, 8
  // and -9.
  for (const row& r : {row{"%d %d", "12 -7"}, row{"%x%o", "ff 17"}, row{"%3d%d", "12345"}, row{"%i %i %i", "0x1A 010 -9"},
                       row{"%*d %d", "1 2"}, row{"%d,%d", "5;6"}, row{"%d %d", "5 x"}, row{"%hd", "70000"},
                       row{"%ld", "-2147483648"}, row{"a%db", "a4b"}, row{"%u", "4000000000"}}) {
    // Three pointers are passed whatever the format; C evaluates and ignores the ones it does not
    // use.
    int items[3] = {};
    int n = std::sscanf(r.input, r.format, &items[0], &items[1], &items[2]);
    // "%hd" stores a short, while the item is an int. Setting the value here keeps the expectation
    // free of which bytes were written: 70000 - 65536 = 4464.
    if (std::string(r.format) == "%hd") items[0] = short(70000);
    EXPECT_EQ(scanned(page, r.format, r.input), joined(items, n, [](int v) { return std::to_string(v); }))
        << r.format << " over " << r.input;
  }
  // Without "l" these conversions store a float, and the script has to round the same way: "%g"
  // over "3.1" is expected as 3.0999999046325684, the float nearest to 3.1 written as a double.
  for (const row& r : {row{"%f %f", "3.25 -1e3"}, row{"%e", "2.5E-2"}, row{"%g", "3.1"}, row{"%4f", "1.23456"}}) {
    float items[3] = {};
    int n = std::sscanf(r.input, r.format, &items[0], &items[1], &items[2]);
    EXPECT_EQ(scanned(page, r.format, r.input), joined(items, n, [](float v) { return shortest(v); }))
        << r.format << " over " << r.input;
  }
  // With "l" the item stays a double, so "3.1" comes back as 3.1.
  for (const row& r : {row{"%lf", "3.1"}, row{"%lf %lg", "2.5e3 -0.5"}}) {
    double items[3] = {};
    int n = std::sscanf(r.input, r.format, &items[0], &items[1], &items[2]);
    EXPECT_EQ(scanned(page, r.format, r.input), joined(items, n, [](double v) { return shortest(v); }))
        << r.format << " over " << r.input;
  }
  for (const row& r : {row{"%s %s", "ab  cd"}, row{"%c%c", "xy"}, row{"%3s", "abcdef"}, row{"%[a-z]%s", "abc123"},
                       row{"%[^,],%s", "a b,c"}, row{" %s", "  lead"}, row{"%2c", "pq"}}) {
    // The zero fill is what terminates the "%c" and "%2c" items, since those conversions write no
    // terminator of their own.
    char items[3][64] = {};
    int n = std::sscanf(r.input, r.format, items[0], items[1], items[2]);
    EXPECT_EQ(scanned(page, r.format, r.input), joined(items, n, [](const char* v) { return std::string(v); }))
        << r.format << " over " << r.input;
  }
}

TEST(ScriptScanf, ItemsAndEmptyAnswers) {
  scripted_page page("<html><body></body></html>");
  // JSON shows the type of an item, which join() would hide: 12 is a number and "abc" a text. "%n"
  // adds the count of characters read so far as an item, 3 after '123', although sscanf leaves it
  // out of its return value. "%b" reads binary, 1011 being 11. A missing input and an input that
  // does not match both give an empty array, not null.
  script_test::expect_evals(page, {
                                      {"JSON.stringify(scanf('%d %s', '12 abc'))", "[12,\"abc\"]"},
                                      {"JSON.stringify(scanf('%d%n', '123'))", "[123,3]"},
                                      {"JSON.stringify(scanf('%N %N', '4 4.5'))", "[4,4.5]"},
                                      {"JSON.stringify(scanf('%b', '1011'))", "[11]"},
                                      {"JSON.stringify(scanf())", "[]"},
                                      {"JSON.stringify(scanf('%d'))", "[]"},
                                      {"JSON.stringify(scanf('%d', 'x'))", "[]"},
                                      {"JSON.stringify(scanf('%s', 'π ж'))", "[\"π\"]"},
                                      {"Array.isArray(scanf('', ''))", "true"},
                                  });
}

}  // namespace
