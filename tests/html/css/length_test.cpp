/*
 * Checks how a length is read from text and from script values, written back, and turned into
 * pixels or font points. Most tests walk a table of rows: the text goes through parsed(), and the
 * checks look at the resulting unit and stored number, or at what a conversion makes of them. The
 * conversion tests run on a fixture that sets the shared resolution provider to 96 dpi, because
 * their expected numbers depend on it. SCOPED_TRACE names the row, so a failure inside a loop can
 * be traced to its input.
 */
#include "html/css/length.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gool/resolution_provider.h"
#include "tool/format/css_number.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace {

using html::length;
using tool::value;
using tool::wchars;

// Narrows each UTF-16 unit to one char, which is enough for the ASCII texts used here.
std::string length_text_of(const tool::ustring& s) { return std::string(s.begin(), s.end()); }

// The mode decides which unit a number written without one gets. The result of parse() is not
// passed on, so callers judge by the length itself.
length parsed(const char16_t* text, int mode = length::mode_pixels) {
  length l;
  l.parse(wchars(text), mode);
  return l;
}

// The provider is shared by the whole process, so the resolution is set before each test instead
// of relying on what an earlier one left behind.
struct ScreenAt96 : ::testing::Test {
  void SetUp() override { gool::default_resolution_provider().set_resolution(96, 96); }
};

// Numbers are stored in thousandths, so 12px is 12000; mode 3 reads a bare 12 as 1200% and stores
// 1200000. "50%%" is half a flex unit (500) and a lone "*" is one. An unknown unit falls back to
// pixels, and "#" cuts 2.7 to 2. Keywords are matched from the first character, so " auto" is read
// as a number without digits and gives 0px. Words that are no length, such as "solid", leave the
// length undefined.
TEST(LengthText, NumbersUnitsAndKeywords) {
  struct row {
    const char16_t* text;
    int mode;
    int32_t unit;
    int32_t stored;
  } rows[] = {
      {u"12px", 1, length::px, 12000},
      {u"12", 0, length::number, 12000},
      {u"12", 1, length::ppx, 12000},
      {u"12", 2, length::dip, 12000},
      {u"12", 3, length::percent, 1200000},
      {u"12", 9, length::undefined, 0},
      {u"1.5em", 1, length::em, 1500},
      {u"50%", 1, length::percent, 50000},
      {u"50%%", 1, length::flex, 500},
      {u"*", 1, length::flex, 1000},
      {u"2*", 1, length::flex, 2000},
      {u"10furlongs", 1, length::px, 10000},
      {u"2.7#", 1, length::number, 2000},
      {u"3vmin", 1, length::vmin, 3000},
      {u"auto", 1, length::keyword, length::kw_auto},
      {u"window-icon-width", 1, length::keyword, 22},
      {u"system-small-icon-width", 1, length::keyword, 22},
      {u"smaller", 1, length::font_step, -1},
      {u"larger", 1, length::font_step, 1},
      {u"none", 1, length::undefined, 0},
      {u"cover", 1, length::undefined, 0},
      {u"solid", 1, length::undefined, 0},
      {u" auto", 1, length::px, 0},
      {u"-foo", 1, length::px, 0},
      {u"", 1, length::undefined, 0},
      // Out-of-range numbers clamp to 32-bit thousandths; the not-set marker is never made.
      {u"1e99999px", 1, length::px, 2147483647},
      {u"-1e99999px", 1, length::px, -2147483647},
      {u"1e-99999px", 1, length::px, 0},
      {u"0e99999px", 1, length::px, 0},
      {u"99999999999999999999999999999999999999999999999999999999999999999999999px", 1, length::px, 2147483647},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(length_text_of(r.text) + " mode " + std::to_string(r.mode));
    length l = parsed(r.text, r.mode);
    EXPECT_EQ(l.unit(), r.unit);
    EXPECT_EQ(l.stored(), r.stored);
  }
}

// The last column is the number of characters left unread. "1..2" leaves "..2", so a range keeps
// both its dots, while the single dot of "1." is consumed. An exponent without digits is left
// alone: "1e+" leaves "e+". A sign is consumed even when no digits follow, so "-x" leaves only the
// "x".
TEST(LengthText, TheNumberReaderKeepsTheSignAndStopsAtDoubleDots) {
  struct row {
    const char16_t* text;
    bool digits;
    float number;
    size_t rest;
  } rows[] = {
      {u"  -1.5e2x", true, -150.0f, 1}, {u"1..2", true, 1.0f, 3},  {u"1.", true, 1.0f, 0},
      {u"1e", true, 1.0f, 1},           {u"1e+", true, 1.0f, 2},    {u"-", false, 0.0f, 0},
      {u"-x", false, 0.0f, 1},          {u"-1e-99999", true, -0.0f, 0}, {u".5", true, 0.5f, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(length_text_of(r.text));
    wchars s(r.text);
    float f = 99;
    EXPECT_EQ(tool::read_float_w(s, f), r.digits);
    // Without digits there is no number to compare, so only the result and the remaining length
    // count.
    if (r.digits) {
      EXPECT_EQ(f, r.number);
      // -0.0 compares equal to 0.0, so only the sign bit shows that "-1e-99999" kept its minus
      // when it shrank to zero.
      EXPECT_EQ(std::signbit(f), std::signbit(r.number));
    }
    EXPECT_EQ(s.length, r.rest);
  }
  wchars huge(u"1e99999");
  // The number reader itself lets the value become infinite; the limit to 32 bits is applied when
  // a length is made from it.
  EXPECT_TRUE(std::isinf(tool::parse_float_w(huge, 0)));
}

// Here the unit only has to begin the remaining text: "5pct" matches pc and leaves the "t".
// Without a number nothing is consumed, so "x" stays whole and the length is undefined.
TEST(LengthText, PrefixMatchesUnitsAndAdvances) {
  struct row {
    const char16_t* text;
    int32_t unit;
    int32_t stored;
    size_t rest;
  } rows[] = {
      {u"10pxa", length::px, 10000, 1}, {u"2frx", length::flex, 2000, 1}, {u"5pct", length::pc, 5000, 1},
      {u"7", length::number, 7000, 0},  {u"x", length::undefined, 0, 1},  {u"1.5remx", length::rem, 1500, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(length_text_of(r.text));
    wchars s(r.text);
    length l = length::parse_prefix(s);
    EXPECT_EQ(l.unit(), r.unit);
    EXPECT_EQ(l.stored(), r.stored);
    EXPECT_EQ(s.length, r.rest);
  }
}

// Printing does not always return the input: "2.7#" lost its fraction when it was read,
// "min-intrinsic" comes back as "min-content", and a font step such as "larger" prints as nothing.
TEST(LengthText, PrintedForms) {
  struct row {
    const char16_t* text;
    const char* printed;
  } rows[] = {
      {u"1.5em", "1.5em"}, {u"10px", "10px"},     {u"50%", "50%"},   {u"auto", "auto"}, {u"", ""},
      {u"2.7#", "2#"},     {u"3*", "3*"},         {u"0.25in", "0.25in"}, {u"larger", ""},
      {u"min-intrinsic", "min-content"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(length_text_of(r.text));
    EXPECT_EQ(length_text_of(parsed(r.text).to_string()), r.printed);
  }
}

// Builds an fx(...) call value. A null name makes a positional argument, any other name a keyed
// one, so a test can mix both forms.
value fx_call(std::initializer_list<std::pair<const char16_t*, value>> args) {
  auto* f = new tool::function_value();
  f->name = u"fx";
  for (auto& [name, v] : args) {
    if (name) f->items.set(value::make_symbol(wchars(name)), v);
    else f->items.push_value(v);
  }
  return value::make_function(f);
}

// An int with a unit is already in thousandths and is taken as it is, while a bare number is
// scaled by the mode: 3 becomes 3000, and 0.5 in mode 3 becomes 50%. In mode 2 the float is first
// rounded to a whole number, so 2.6 gives 3000. Strings are accepted for side names, which turn
// into 0%, 50% or 100%, but "10px" as a string is not parsed.
TEST(LengthValue, ValuesByKindAndMode) {
  struct row {
    const char* name;
    value v;
    int mode;
    bool ok;
    int32_t unit;
    int32_t stored;
  } rows[] = {
      {"none", value::make_null(value::null_none), 0, true, length::undefined, 0},
      {"inherit", value::make_null(value::null_inherit), 0, true, length::keyword, length::kw_inherit},
      {"auto", value::make_null(value::null_auto), 0, true, length::keyword, length::kw_auto},
      {"left", value::make_string(u"left"), 0, true, length::percent, 0},
      {"center", value::make_string(u"center"), 0, true, length::percent, 50000},
      {"bottom", value::make_string(u"bottom"), 0, true, length::percent, 100000},
      {"a string with a length is no length", value::make_string(u"10px"), 0, false, length::undefined, 0},
      {"int with a unit", value::make_int(1500, length::em), 0, true, length::em, 1500},
      {"int mode 0", value::make_int(3), 0, true, length::number, 3000},
      {"int mode 1", value::make_int(3), 1, true, length::px, 3000},
      {"float mode 2", value::make_float(2.6), 2, true, length::dip, 3000},
      {"float mode 3", value::make_float(0.5), 3, true, length::percent, 50000},
      {"huge float", value::make_float(1e300), 1, true, length::px, 2147483647},
      {"length", value::make_length_stored(-1, length::font_step), 0, true, length::font_step, -1},
      {"bool", value::make_bool(true), 0, false, length::undefined, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    length l;
    EXPECT_EQ(l.from_value(r.v, r.mode), r.ok);
    EXPECT_EQ(l.unit(), r.unit);
    EXPECT_EQ(l.stored(), r.stored);
  }
}

TEST(LengthValue, FlexCallsWithBounds) {
  value px10 = value::make_length_stored(10000, length::px);
  value px200 = value::make_length_stored(200000, length::px);
  length named;
  ASSERT_TRUE(named.from_value(fx_call({{nullptr, value::make_int(1)}, {u"min", px10}, {u"max", px200}}), 0));
  EXPECT_EQ(named.unit(), length::flex);
  EXPECT_EQ(named.stored(), 1000);
  EXPECT_EQ(named.get_min().stored(), 10000);
  EXPECT_EQ(named.get_max().stored(), 200000);

  length positional;
  // The second positional argument is the minimum, the same as min: in the keyed form.
  ASSERT_TRUE(positional.from_value(fx_call({{nullptr, value::make_float(0.5)}, {nullptr, px10}}), 0));
  EXPECT_EQ(positional.stored(), 500);
  EXPECT_EQ(positional.get_min().unit(), length::px);
  EXPECT_TRUE(positional.get_max().is_undefined());

  length bad;
  // An unknown argument name refuses the whole call, and the length stays undefined instead of
  // keeping the factor 1 without its bounds. Below, a plain 3 is refused as a minimum, because a
  // bound has to be a length.
  EXPECT_FALSE(bad.from_value(fx_call({{nullptr, value::make_int(1)}, {u"foo", px10}}), 0));
  EXPECT_TRUE(bad.is_undefined());
  EXPECT_FALSE(bad.from_value(fx_call({{nullptr, value::make_int(1)}, {nullptr, value::make_int(3)}}), 0));
}

TEST(LengthValue, RoundTripThroughValues) {
  for (const char16_t* text : {u"10px", u"1.5em", u"auto", u"50%", u"larger"}) {
    SCOPED_TRACE(length_text_of(text));
    length l = parsed(text), back;
    // The value carries its own unit, so the mode passed here must not matter. The comparison uses
    // the exact operator==.
    ASSERT_TRUE(back.from_value(l.to_value(), 0));
    EXPECT_TRUE(back == l);
  }
  EXPECT_TRUE(length().to_value().is_undefined());
}

// Fractions round away from zero, so 1.2px takes 2 pixels and -1.2px takes -2. Relative lengths
// such as 1em give 0, as no font is passed in. The last row is limited when it is parsed:
// 2147483.647 inches * 96 is about 206158430 pixels.
TEST_F(ScreenAt96, ScreenPixels) {
  struct row {
    const char16_t* text;
    int pixels;
  } rows[] = {
      {u"1in", 96},  {u"1.2px", 2},  {u"-1.2px", -2}, {u"72pt", 96},   {u"6pc", 96},  {u"2.54cm", 96},
      {u"96dip", 96}, {u"medium", 2}, {u"thin", 1},   {u"thick", 3},   {u"xx-small", 7500},
      {u"window-frame-width", 10},   {u"1em", 0},     {u"larger", 0},  {u"1e99999in", 206158430},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(length_text_of(r.text));
    EXPECT_EQ(parsed(r.text).to_screen_pixels(), r.pixels);
  }
}

// The font is 12pt, which is 16 pixels at 96 dpi, so 1em is 16 and 1ex half of that. A percentage
// is taken from the width: 50% of 200 is 100. Viewport units give 0 when no provider is passed,
// while 1in still comes out as 96.
TEST_F(ScreenAt96, PixelsInABox) {
  length font = parsed(u"12pt");
  gool::size box{200, 100};
  struct row {
    const char16_t* text;
    int pixels;
  } rows[] = {
      {u"1em", 16}, {u"1ex", 8}, {u"50%", 100}, {u"height(25%)", 0}, {u"2*", 0}, {u"medium", 2},
      {u"10vw", 0}, {u"3ppx", 3}, {u"1in", 96},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(length_text_of(r.text));
    EXPECT_EQ(parsed(r.text).to_pixels(font, box, nullptr), r.pixels);
  }
  length vw = parsed(u"10vw");
  EXPECT_EQ(vw.to_pixels(font, box, &gool::default_resolution_provider()), 30) << "a tenth of the 300-pixel default viewport";
}

// smaller and larger move along a list of sizes: 12pt goes to 10 or 14. The list has ends, so
// larger from 40pt gives 36 and smaller from 5pt gives 7.5. Absolute units convert at 96 dpi,
// where 16px is 12pt, and a flex length takes the parent's size.
TEST_F(ScreenAt96, FontSizesResolveToPoints) {
  struct row {
    const char16_t* text;
    const char16_t* parent;
    int32_t points;
  } rows[] = {
      {u"smaller", u"12pt", 10000}, {u"smaller", u"40pt", 36000}, {u"larger", u"12pt", 14000},
      {u"larger", u"40pt", 36000},  {u"smaller", u"5pt", 7500},   {u"2em", u"12pt", 24000},
      {u"50%", u"12pt", 6000},      {u"1ex", u"12pt", 6000},      {u"x-large", u"12pt", 24000},
      {u"1in", u"12pt", 72000},     {u"16px", u"12pt", 12000},    {u"2*", u"16px", 12000},
      {u"96", u"12pt", 72000},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(length_text_of(r.text) + " in " + length_text_of(r.parent));
    length l = parsed(r.text, length::mode_pixels);
    // The call also rewrites the length itself to the result in points, which the two checks after
    // it rely on.
    EXPECT_EQ(l.resolve_font_size(nullptr, parsed(r.parent)), r.points);
    EXPECT_EQ(l.unit(), length::pt);
    EXPECT_EQ(l.stored(), r.points);
  }
}

// 12.5 is meant as 12.5 percent, not as a fraction of one, so it is stored as 12500.
TEST(LengthText, SetPercentKeepsThousandthsOfAPercent) {
  length l;
  l.set_percent(12.5f);
  EXPECT_EQ(l.unit(), length::percent);
  EXPECT_EQ(l.stored(), 12500);
  l.set_percent(-12.5f);
  EXPECT_EQ(l.stored(), -12500);
}

}  // namespace
