/*
 * Checks the path from colour texts and values to bytes, and the blending of the resulting
 * colours. Names and hex texts become one 64-bit word, single values become a channel or an alpha
 * byte, and two colours are mixed by a fraction in premultiplied form. The tests are tables of
 * inputs and expected results and share no state.
 */
#include "html/css/color_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gool/color_interpolate.h"
#include "gool/premultiply.h"
#include "tool/value/value.h"

namespace {

using tool::value;

// The word holds red in its lowest byte and transparency above blue: #0000FF80 has alpha 128,
// stored as 255 - 128 = 127, or 0x7F. Colour names ignore case, but the keyword inherit does not.
TEST(ColorText, Words) {
  struct row {
    const char16_t* text;
    gool::color_ref word;
  } rows[] = {
      {u"inherit", 0x8000000000000001ull}, {u"none", 0xFFFFFFFFull},   {u"RED", 0xFFull},
      {u"red", 0xFFull},                   {u"#f00", 0xFFull},         {u"#0000FF80", 0x7FFF0000ull},
      {u"", 0x8000000000000000ull},        {u"blurple", 0x8000000000000000ull},
      {u"Inherit", 0x8000000000000000ull},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.text, r.text + std::char_traits<char16_t>::length(r.text)));
    EXPECT_EQ(html::parse_color_name_value(tool::wchars(r.text)), r.word);
  }
}

// Fractions scale by 255 and truncate, so 0.5 gives 127. Integers keep the low byte: 300 gives the
// channel 44, while alpha multiplies first, 300 * 255 = 76500, whose low byte is 212.
TEST(ColorText, Channels) {
  struct row {
    const char* name;
    value v;
    bool ok;
    uint8_t channel;
    uint8_t alpha;
  } rows[] = {
      {"50%", value::make_length_stored(50000, value::unit_percent), true, 127, 127},
      {"0.5", value::make_float(0.5), true, 127, 127},
      {"300", value::make_int(300), true, 44, 212},
      {"1", value::make_int(1), true, 1, 255},
      {"0", value::make_int(0), true, 0, 0},
      {"a huge fraction saturates", value::make_float(1e300), true, 255, 255},
      {"NaN", value::make_float(std::nan("")), true, 0, 0},
      {"a length in pixels", value::make_length_stored(5000, value::unit_px), false, 0, 0},
      {"a string", value::make_string(u"7"), false, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    uint8_t c = 99, a = 99;
    EXPECT_EQ(html::color_channel_from_value(r.v, c), r.ok);
    EXPECT_EQ(html::alpha_from_value(r.v, a), r.ok);
    if (r.ok) {
      EXPECT_EQ(c, r.channel);
      EXPECT_EQ(a, r.alpha);
    }
  }
}

// A fully transparent end adds no colour, so red fading to transparent blue stays pure red with
// alpha 127.
TEST(ColorText, PremultipliedBlends) {
  EXPECT_EQ(gool::premultiply(gool::make_argb(255, 0, 0, 128)), gool::make_argb(128, 0, 0, 128));
  EXPECT_EQ(gool::unpremultiply(gool::make_argb(128, 0, 0, 128)), gool::make_argb(255, 0, 0, 128));
  struct row {
    const char* name;
    gool::argb from, to;
    double t;
    gool::argb expected;
  } rows[] = {
      {"red to blue", gool::make_argb(255, 0, 0), gool::make_argb(0, 0, 255), 0.5, gool::make_argb(127, 0, 127)},
      {"red fading out", gool::make_argb(255, 0, 0), gool::make_argb(255, 0, 0, 0), 0.5, gool::make_argb(255, 0, 0, 127)},
      {"both change", gool::make_argb(255, 0, 0), gool::make_argb(0, 0, 255, 0), 0.5, gool::make_argb(255, 0, 0, 127)},
      {"overshoot stays in a byte", gool::make_argb(0, 0, 0), gool::make_argb(200, 0, 0), 2.0, gool::make_argb(255, 0, 0)},
      {"t = 0", gool::make_argb(1, 2, 3), gool::make_argb(9, 9, 9), 0.0, gool::make_argb(1, 2, 3)},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(gool::interpolate(r.from, r.to, r.t), r.expected);
  }
}

}  // namespace
